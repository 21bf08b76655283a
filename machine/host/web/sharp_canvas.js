// The page's canvas with sharp dots, by the window's rule: the picture
// (720x400 or 640x400) is scaled to the canvas's device pixels as if each dot
// were first repeated a whole number of times and the result then averaged
// down by area. Every dot covers exactly width/720 by height/400 pixels, so
// none is dropped and all come out the same width; a pixel on the border of
// two dots mixes them by how much of each it covers, in 256ths. At the
// browser's next animation frame, the lines whose dots changed are scaled and
// put; the page keeps its own copy of the picture, so that a new size is
// drawn at once, even after the program has ended.
function sharpCanvas(canvas) {
  const Whole = 256;
  // Pixel i spans [i * dots, (i + 1) * dots) and dot k [k * pixels, (k + 1) *
  // pixels) on a common scale; pixel i mixes dot[s] by weight[s] for s from
  // start[i] to start[i + 1], its weights adding up to Whole. Where no pixel
  // is narrower than a dot (pairs), pixel i is dot first[i] mixed with the
  // next one, next[i] of it theirs.
  function axis(dots, pixels) {
    const start = new Uint32Array(pixels + 1), dot = [], weight = [];
    const first = new Uint32Array(pixels), next = new Uint32Array(pixels);
    for (let i = 0; i < pixels; i++) {
      const from = i * dots, to = from + dots;
      let given = 0;
      for (let k = Math.floor(from / pixels); k < dots && k * pixels < to; k++) {
        const upTo = Math.floor(((Math.min(to, (k + 1) * pixels) - from) * Whole * 2 + dots) / (2 * dots));
        if (upTo > given) {
          dot.push(k);
          weight.push(upTo - given);
          given = upTo;
        }
      }
      start[i + 1] = dot.length;
      first[i] = dot[start[i]];
      next[i] = dot.length - start[i] == 2 ? weight[start[i] + 1] : 0;
    }
    return { start, dot: Uint32Array.from(dot), weight: Uint32Array.from(weight), first, next, pairs: pixels >= dots };
  }
  // Two channels a word, rounded: red and blue, then alpha and green.
  function blend(a, b, weight) {
    if (a == b) return a;
    const rest = Whole - weight;
    return ((a & 0xFF00FF) * rest + (b & 0xFF00FF) * weight + 0x800080 >>> 8 & 0xFF00FF) |
      ((a >>> 8 & 0xFF00FF) * rest + (b >>> 8 & 0xFF00FF) * weight + 0x800080 & 0xFF00FF00);
  }
  // The mix of words[at + dot[s] * step] by weight[s], s from first to end.
  function mix(words, at, step, a, first, end) {
    let redBlue = 0x800080, alphaGreen = 0x800080;
    for (let s = first; s < end; s++) {
      const dot = words[at + a.dot[s] * step];
      redBlue += (dot & 0xFF00FF) * a.weight[s];
      alphaGreen += (dot >>> 8 & 0xFF00FF) * a.weight[s];
    }
    return (redBlue >>> 8 & 0xFF00FF) | (alphaGreen & 0xFF00FF00);
  }
  let picture = null;  // {width, height, dots}: the dots on the canvas, RGBA words
  let width = 0, height = 0, across, down, lines, pixels;
  let heap, at, first = 0, end = 0, scheduled = false;
  const firstRow = line => Math.floor(line * height / picture.height);
  const lastRow = line => Math.floor(((line + 1) * height - 1) / picture.height);

  // Picture line `line` scaled across into `lines`, then the canvas rows it
  // is part of composed. A pixel inside one dot, or on the border of two
  // equal ones, is that dot.
  function scaleLine(line) {
    const dots = picture.dots, row = line * picture.width, out = line * width, start = across.start;
    if (across.pairs) {
      const first = across.first, next = across.next;
      for (let x = 0; x < width; x++) {
        const k = row + first[x];
        lines[out + x] = next[x] == 0 ? dots[k] : blend(dots[k], dots[k + 1], next[x]);
      }
    } else {
      for (let x = 0; x < width; x++) {
        const k = row + across.dot[start[x]], one = dots[k], shares = start[x + 1] - start[x];
        lines[out + x] = shares == 1 || (shares == 2 && one == dots[k + 1]) ? one : mix(dots, row, 1, across, start[x], start[x + 1]);
      }
    }
    for (let y = firstRow(line); y <= lastRow(line); y++) {
      const s = down.start[y], top = down.dot[s] * width, at = y * width;
      if (down.start[y + 1] - s == 1) {
        pixels.set(lines.subarray(top, top + width), at);
      } else if (down.pairs) {
        const next = down.next[y], below = top + width;
        for (let x = 0; x < width; x++) pixels[at + x] = blend(lines[top + x], lines[below + x], next);
      } else {
        const shares = down.start[y + 1] - s;
        for (let x = 0; x < width; x++) {
          const one = lines[top + x];
          pixels[at + x] = shares == 2 && one == lines[top + width + x] ? one : mix(lines, x, width, down, s, s + shares);
        }
      }
    }
  }
  // Canvas rows [top, bottom] onto the canvas, as an image of those rows alone.
  function put(top, bottom) {
    const bytes = new Uint8ClampedArray(pixels.buffer, top * width * 4, (bottom + 1 - top) * width * 4);
    canvas.getContext("2d").putImageData(new ImageData(bytes, width), 0, top);
  }
  function fitted() {
    if (!picture) return;
    across = axis(picture.width, width);
    down = axis(picture.height, height);
    lines = new Uint32Array(picture.height * width);
    pixels = new Uint32Array(width * height);
    canvas.width = width;
    canvas.height = height;
    for (let line = 0; line < picture.height; line++) scaleLine(line);
    put(0, height - 1);
  }
  // Of the lines told since the last put, those whose dots differ are taken, scaled and put.
  function flush() {
    const size = picture ? picture.width : 0;
    let changed = end, last = -1;
    for (let line = first; line < end; line++) {
      const from = at + line * size, to = line * size;
      let x = 0;
      while (x < size && heap[from + x] == picture.dots[to + x]) x++;
      if (x == size) continue;
      picture.dots.set(heap.subarray(from, from + size), to);
      scaleLine(line);
      changed = Math.min(changed, line);
      last = line;
    }
    if (last >= 0) put(firstRow(changed), lastRow(last));
    first = end = 0;
  }
  return {
    get picture() { return picture; },
    // The canvas's size, device pixels on the screen.
    resize(newWidth, newHeight) {
      if (newWidth == width && newHeight == height) return;
      width = newWidth;
      height = newHeight;
      fitted();
    },
    // Lines [line, line + count) of the picture at words[from] may have changed.
    show(words, from, pictureWidth, pictureHeight, line, count) {
      heap = words;
      at = from;
      if (!picture || picture.width != pictureWidth || picture.height != pictureHeight) {
        picture = { width: pictureWidth, height: pictureHeight, dots: words.slice(from, from + pictureWidth * pictureHeight) };
        first = end = 0;
        fitted();
        return;
      }
      first = end > first ? Math.min(first, line) : line;
      end = Math.max(end, line + count);
      if (!scheduled) {
        scheduled = true;
        requestAnimationFrame(() => { scheduled = false; flush(); });
      }
    },
    flush,
  };
}
