// What the page keeps of a session outside the runtime: the lasting image
// (prolog_runtime/lasting_state.h) packed small, kept in the browser with
// the recall list so that a reload finds them, and carried by a link. The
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
    for (let at = 0; at < image.length;) {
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

  // Links carry the packed image deflated, in base64 made safe for a URL.
  async function through(stream, bytes) {
    const piped = new Blob([bytes]).stream().pipeThrough(stream);
    return new Uint8Array(await new Response(piped).arrayBuffer());
  }
  async function toLinkText(packed) {
    const deflated = await through(new CompressionStream('deflate-raw'), packed);
    return toBase64(deflated).replaceAll('+', '-').replaceAll('/', '_').replace(/=+$/, '');
  }
  // The packed image, or null when the text is no link's.
  async function fromLinkText(text) {
    try {
      const deflated = fromBase64(text.replaceAll('-', '+').replaceAll('_', '/'));
      return await through(new DecompressionStream('deflate-raw'), deflated);
    } catch {
      return null;
    }
  }

  // The recall list and the packed image are kept apart, so that a page
  // opened by a link, which needs only the first, does not read the other.
  const RECALL_KEY = `${STORAGE_KEY}.recall`;

  function loadRecall(storage) {
    try {
      const recall = JSON.parse(storage.getItem(RECALL_KEY));
      return Array.isArray(recall) ? recall.filter((line) => typeof line === 'string') : [];
    } catch {
      return [];
    }
  }
  // The packed image kept, or null.
  function loadImage(storage) {
    try {
      const text = storage.getItem(STORAGE_KEY);
      return text ? fromBase64(text) : null;
    } catch {
      return null;
    }
  }
  // Keeps both (no image: none kept); false when the browser would not
  // (storage full, or not allowed).
  function store(storage, packed, recall) {
    try {
      storage.setItem(RECALL_KEY, JSON.stringify(recall));
      if (packed) storage.setItem(STORAGE_KEY, toBase64(packed));
      else storage.removeItem(STORAGE_KEY);
      return true;
    } catch {
      return false;
    }
  }
  function forget(storage) {
    try {
      storage.removeItem(STORAGE_KEY);
      storage.removeItem(RECALL_KEY);
    } catch {
      // Nothing was kept where nothing can be.
    }
  }

  return { pack, unpack, toLinkText, fromLinkText, loadRecall, loadImage, store, forget };
})();

if (typeof module === 'object' && module.exports) {
  module.exports = { SavedSession };
}
