# The web build's layers (included by machine/CMakeLists.txt under Emscripten).
# In a page the DOS services are standard output alone, the browser's console:
# ADVERT and INTRO open no files and start no programs.
add_library(pc_dos_services STATIC host/dos_services/dos_standard_output.cpp)
target_link_libraries(pc_dos_services PUBLIC pc_core)
# The canvas display, the page's keys, clock and settings.
add_host_layer(pc_web web)
target_link_libraries(pc_web PUBLIC pc_core)

# The main() of a program in a page: each program executable is its .js and
# .wasm, made with a factory, createProgram(), that the page calls for every run.
add_library(pc_runtime OBJECT host/web/web_main.cpp)
target_link_libraries(pc_runtime PUBLIC pc_web)
target_link_options(pc_runtime PUBLIC
  -sASYNCIFY
  -sASYNCIFY_STACK_SIZE=16384
  # Calls through pointers that never reach a yield: stdio's writers, the end
  # of a run (which ends the module), the runtime's own entry points.
  "-sASYNCIFY_REMOVE=[\"printf_core\",\"out\",\"pad\",\"__fwritex\",\"fiprintf\",\"fflush\",\"host::Machine::End*\",\"dynCall_*\",\"legalstub$dynCall_*\"]"
  -sMODULARIZE=1
  -sEXPORT_NAME=createProgram
  -sENVIRONMENT=web
  -sFILESYSTEM=0
  -sMALLOC=emmalloc
  -sINITIAL_MEMORY=16MB
  -sTEXTDECODER=2
  "-sINCOMING_MODULE_JS_API=[display,keys,settings,frameShown,ended,printErr]")
# The names ADVERT and INTRO link it by on the host, where each has a main() of its own.
add_library(pc_runtime_advert ALIAS pc_runtime)
add_library(pc_runtime_intro ALIAS pc_runtime)
