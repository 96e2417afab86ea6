// What the page keeps of a session outside the runtime: the lasting image
// (prolog_runtime/lasting_state.h) packed small, kept in the browser with
// the recall list and the console's text so that a reload finds them, and
// carried by a link. The
// page (page.js) and the tests under node use this one file.
//
// Packed image: the image's signature and size, then each stretch of it
// that is not all zero as its offset, its length and its bytes; every
// number a 32-bit little-endian word.
const SavedSession = (() => {
  const STORAGE_KEY = 'prolog_runtime.session';
  // Zero bytes shorter than this between two stretches are kept in them:
  // a record's offset and length cost as much.
  const GAP_BYTES = 8;

  function pack(image, signature) {
    const stretches = [];
    let size = 8;
    // Zeros are passed over a word at a time where the bytes are aligned.
    const aligned = image.byteOffset % 4 === 0 ? new Uint32Array(image.buffer, image.byteOffset, image.length >> 2) : [];
    for (let at = 0; at < image.length;) {
      if (at % 4 === 0 && aligned[at >> 2] === 0) {
        at += 4;
        continue;
      }
      if (image[at] === 0) {
        ++at;
        continue;
      }
      let end = at + 1;
      for (let zeros = 0; end < image.length && zeros < GAP_BYTES; ++end) {
        zeros = image[end] === 0 ? zeros + 1 : 0;
      }
      while (image[end - 1] === 0) --end;
      stretches.push([at, end]);
      size += 8 + end - at;
      at = end;
    }
    const packed = new Uint8Array(size);
    const words = new DataView(packed.buffer);
    words.setUint32(0, signature, true);
    words.setUint32(4, image.length, true);
    let out = 8;
    for (const [at, end] of stretches) {
      words.setUint32(out, at, true);
      words.setUint32(out + 4, end - at, true);
      packed.set(image.subarray(at, end), out + 8);
      out += 8 + end - at;
    }
    return packed;
  }

  // The image, or null when `packed` was made for another layout or is
  // not whole.
  function unpack(packed, imageBytes, signature) {
    if (packed.length < 8) return null;
    const words = new DataView(packed.buffer, packed.byteOffset, packed.byteLength);
    if (words.getUint32(0, true) !== signature || words.getUint32(4, true) !== imageBytes) {
      return null;
    }
    const image = new Uint8Array(imageBytes);
    for (let at = 8; at < packed.length;) {
      if (at + 8 > packed.length) return null;
      const to = words.getUint32(at, true);
      const length = words.getUint32(at + 4, true);
      if (to + length > imageBytes || at + 8 + length > packed.length) return null;
      image.set(packed.subarray(at + 8, at + 8 + length), to);
      at += 8 + length;
    }
    return image;
  }

  function toBase64(bytes) {
    let text = '';
    for (let at = 0; at < bytes.length; at += 32768) {
      text += String.fromCharCode(...bytes.subarray(at, at + 32768));
    }
    return btoa(text);
  }
  function fromBase64(text) {
    return Uint8Array.from(atob(text), (c) => c.charCodeAt(0));
  }

  // The most bytes a packed image of `imageBytes` can take: every stretch
  // holds at least one byte and ends before GAP_BYTES zeros (pack).
  function largestPacked(imageBytes) {
    return 8 + imageBytes + 8 * Math.ceil(imageBytes / (GAP_BYTES + 1));
  }
  // The longest link text a packed image of at most `packedBytes` gives:
  // deflate stores what it cannot shrink in blocks of at most 65535 bytes,
  // 5 bytes a block more, and base64 takes 4 characters for 3 bytes.
  function longestLinkText(packedBytes) {
    const deflated = packedBytes + 5 * Math.ceil(packedBytes / 65535) + 16;
    return Math.ceil(deflated / 3) * 4;
  }

  // Links carry the packed image deflated, in base64 made safe for a URL.
  async function through(stream, bytes) {
    const piped = new Blob([bytes]).stream().pipeThrough(stream);
    return new Uint8Array(await new Response(piped).arrayBuffer());
  }
  async function toLinkText(packed) {
    const deflated = await through(new CompressionStream('deflate-raw'), packed);
    return toBase64(deflated).replaceAll('+', '-').replaceAll('/', '_').replace(/=+$/, '');
  }
  // Inflates `deflated` piece by piece, and gives up (null) as soon as it
  // comes to more than `limit` bytes: a few kilobytes can inflate to a
  // gigabyte, and no more than the limit is ever held.
  async function inflated(deflated, limit) {
    const reader = new Blob([deflated]).stream()
      .pipeThrough(new DecompressionStream('deflate-raw')).getReader();
    const pieces = [];
    let size = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      size += value.length;
      if (size > limit) {
        reader.cancel().catch(() => {});
        return null;
      }
      pieces.push(value);
    }
    const whole = new Uint8Array(size);
    let at = 0;
    for (const piece of pieces) {
      whole.set(piece, at);
      at += piece.length;
    }
    return whole;
  }
  // The packed image, or null when the text is no link's or holds more
  // than a packed image of `imageBytes` can: such a text is refused by its
  // length before it is read, and its inflating stops past that size.
  async function fromLinkText(text, imageBytes) {
    const limit = largestPacked(imageBytes);
    if (text.length > longestLinkText(limit)) return null;
    try {
      return await inflated(fromBase64(text.replaceAll('-', '+').replaceAll('_', '/')), limit);
    } catch {
      return null;
    }
  }

  // The recall list, the console's text and the packed image are kept
  // apart, so that a page opened by a link, which needs only the first,
  // does not read the others. BEHIND_KEY is there while the image kept is
  // older than the session it was kept for (the browser refused a newer).
  const RECALL_KEY = `${STORAGE_KEY}.recall`;
  const CONSOLE_KEY = `${STORAGE_KEY}.console`;
  const BEHIND_KEY = `${STORAGE_KEY}.behind`;

  // A line is recalled only if the runtime reads it in one read, as a
  // terminal's history keeps it; the list kept holds the newest lines that
  // fit in RECALL_CHARS.
  const LONGEST_RECALLED_BYTES = 4095;
  const RECALL_CHARS = 200000;
  const encoder = new TextEncoder();
  function isRecalled(line) {
    return line !== '' && line.length <= LONGEST_RECALLED_BYTES &&
      encoder.encode(line).length <= LONGEST_RECALLED_BYTES;
  }
  function keptRecall(recall) {
    let chars = 0;
    let from = recall.length;
    while (from > 0 && chars + recall[from - 1].length + 3 <= RECALL_CHARS) {
      chars += recall[from - 1].length + 3;
      --from;
    }
    return recall.slice(from);
  }

  function loadJSON(storage, key) {
    try {
      return JSON.parse(storage.getItem(key));
    } catch {
      return null;
    }
  }
  function loadRecall(storage) {
    const recall = loadJSON(storage, RECALL_KEY);
    return Array.isArray(recall) ? keptRecall(recall.filter((line) => typeof line === 'string' && isRecalled(line))) : [];
  }
  // The console's text as it was kept: [class, text] runs, class '' for
  // the runtime's own bytes.
  function loadConsole(storage) {
    const runs = loadJSON(storage, CONSOLE_KEY);
    return Array.isArray(runs) ? runs.filter((run) => Array.isArray(run) &&
      typeof run[0] === 'string' && typeof run[1] === 'string') : [];
  }
  // The packed image kept, or null when none is. Whatever is kept that is
  // no packed image (not base64, empty) gives no bytes, which unpack
  // refuses as it refuses any other damage.
  function loadImage(storage) {
    let text;
    try {
      text = storage.getItem(STORAGE_KEY);
    } catch {
      return null;
    }
    if (text === null) return null;
    try {
      return fromBase64(text);
    } catch {
      return new Uint8Array(0);
    }
  }
  // True when the image kept is older than the session that kept it.
  function isBehind(storage) {
    try {
      return storage.getItem(BEHIND_KEY) !== null;
    } catch {
      return false;
    }
  }
  // The text under which a packed image is kept (null: none kept).
  function keptText(packed) {
    return packed ? toBase64(packed) : null;
  }
  function isImageKey(key) {
    return key === STORAGE_KEY || key === null;
  }

  // Keeps the image (null: none), the recall list and the console's runs;
  // false when the browser would not keep them all (storage full, or not
  // allowed). An image it would not keep leaves the older one marked as
  // behind, or, should even that mark not fit, none at all. `imageKept`:
  // the browser keeps `packed` already, which is left as it is.
  function store(storage, packed, recall, shown = [], imageKept = false) {
    try {
      if (!imageKept) {
        if (packed) storage.setItem(STORAGE_KEY, keptText(packed));
        else storage.removeItem(STORAGE_KEY);
        storage.removeItem(BEHIND_KEY);
      }
    } catch {
      markBehind(storage);
      return false;
    }
    try {
      storage.setItem(RECALL_KEY, JSON.stringify(keptRecall(recall)));
      storage.setItem(CONSOLE_KEY, JSON.stringify(shown));
      return true;
    } catch {
      return false;
    }
  }
  function markBehind(storage) {
    try {
      storage.setItem(BEHIND_KEY, '1');
      return;
    } catch {
      // The console's text makes room for the mark, if anything does.
    }
    try {
      storage.removeItem(CONSOLE_KEY);
      storage.setItem(BEHIND_KEY, '1');
    } catch {
      try {
        storage.removeItem(STORAGE_KEY);
      } catch {
        // Nothing can be kept, and nothing is claimed.
      }
    }
  }
  function forget(storage) {
    try {
      for (const key of [STORAGE_KEY, RECALL_KEY, CONSOLE_KEY, BEHIND_KEY]) storage.removeItem(key);
    } catch {
      // Nothing was kept where nothing can be.
    }
  }

  return {
    pack, unpack, largestPacked, longestLinkText, toLinkText, fromLinkText, isRecalled, loadRecall, loadConsole,
    loadImage, isBehind, keptText, isImageKey, store, forget,
  };
})();

if (typeof module === 'object' && module.exports) {
  module.exports = { SavedSession };
}
