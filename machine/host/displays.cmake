# The live displays (window, terminal) and the GIF recorder. Only the runtime
# links them: tests of the PC itself need neither SDL nor giflib.
find_package(SDL2 REQUIRED)
find_package(GIF REQUIRED)
add_library(pc_displays STATIC
    ${CMAKE_CURRENT_LIST_DIR}/display_set.cpp
    ${CMAKE_CURRENT_LIST_DIR}/gif_recorder.cpp
    ${CMAKE_CURRENT_LIST_DIR}/gif_writer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/half_block_canvas.cpp
    ${CMAKE_CURRENT_LIST_DIR}/real_time_pacer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/terminal_canvas.cpp
    ${CMAKE_CURRENT_LIST_DIR}/terminal_display.cpp
    ${CMAKE_CURRENT_LIST_DIR}/terminal_input.cpp
    ${CMAKE_CURRENT_LIST_DIR}/terminal_mode.cpp
    ${CMAKE_CURRENT_LIST_DIR}/text_mode_canvas.cpp
    ${CMAKE_CURRENT_LIST_DIR}/window_display.cpp
    ${CMAKE_CURRENT_LIST_DIR}/window_keyboard.cpp
)
target_link_libraries(pc_displays PUBLIC pc_host SDL2::SDL2 GIF::GIF)
