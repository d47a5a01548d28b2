// Small real pictures for the fixture folders: a PNG encoder and a baseline JPEG encoder,
// both just big enough to write valid files that browsers decode.
import zlib from "node:zlib";

const CRC_TABLE = (() => {
  const t = new Uint32Array(256);
  for (let n = 0; n < 256; n++) {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    t[n] = c >>> 0;
  }
  return t;
})();

function crc32(buf) {
  let c = 0xffffffff;
  for (const b of buf) c = CRC_TABLE[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
  const len = Buffer.alloc(4);
  len.writeUInt32BE(data.length);
  const body = Buffer.concat([Buffer.from(type, "ascii"), data]);
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(body));
  return Buffer.concat([len, body, crc]);
}

// Colour at (x, y) of a soft two-colour gradient with a lighter disc, so pictures differ
// visibly in screenshots. hue picks the pair of colours.
export function paint(hue, w, h) {
  const a = hsl(hue, 0.55, 0.62), b = hsl(hue + 40, 0.5, 0.32);
  const cx = w * 0.68, cy = h * 0.36, r = Math.min(w, h) * 0.2;
  return (x, y) => {
    const t = (x / w + y / h) / 2;
    const col = [0, 1, 2].map((i) => a[i] + (b[i] - a[i]) * t);
    const d = Math.hypot(x - cx, y - cy);
    const glow = d < r ? 0.55 : d < r * 1.25 ? 0.55 * (1 - (d - r) / (r * 0.25)) : 0;
    return col.map((v) => Math.round(v + (255 - v) * glow));
  };
}

function hsl(hDeg, s, l) {
  const h = (((hDeg % 360) + 360) % 360) / 360;
  const q = l < 0.5 ? l * (1 + s) : l + s - l * s, p = 2 * l - q;
  const f = (t) => {
    t = (t + 1) % 1;
    if (t < 1 / 6) return p + (q - p) * 6 * t;
    if (t < 1 / 2) return q;
    if (t < 2 / 3) return p + (q - p) * (2 / 3 - t) * 6;
    return p;
  };
  return [f(h + 1 / 3), f(h), f(h - 1 / 3)].map((v) => Math.round(v * 255));
}

// An 8-bit RGB PNG of w x h pixels coloured by pixel(x, y) -> [r, g, b].
export function png(w, h, pixel) {
  const raw = Buffer.alloc((w * 3 + 1) * h);
  let o = 0;
  for (let y = 0; y < h; y++) {
    raw[o++] = 0; // filter: none
    for (let x = 0; x < w; x++) {
      const [r, g, b] = pixel(x, y);
      raw[o++] = r; raw[o++] = g; raw[o++] = b;
    }
  }
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(w, 0);
  ihdr.writeUInt32BE(h, 4);
  ihdr[8] = 8; ihdr[9] = 2; ihdr[10] = 0; ihdr[11] = 0; ihdr[12] = 0;
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk("IHDR", ihdr),
    chunk("IDAT", zlib.deflateSync(raw)),
    chunk("IEND", Buffer.alloc(0)),
  ]);
}

// A baseline JPEG of w x h pixels (multiples of 8) in which every 8x8 block has one flat
// colour, taken from pixel() at the block's centre. Flat blocks need only DC coefficients,
// so the Huffman coding is tiny: DC categories 0..11 get 4-bit codes, AC has only EOB.
export function jpeg(w, h, pixel) {
  const bw = Math.ceil(w / 8), bh = Math.ceil(h / 8);
  const seg = (marker, body) => {
    const len = Buffer.alloc(2);
    len.writeUInt16BE(body.length + 2);
    return Buffer.concat([Buffer.from([0xff, marker]), len, body]);
  };
  const app0 = seg(0xe0, Buffer.from([0x4a, 0x46, 0x49, 0x46, 0, 1, 1, 0, 0, 1, 0, 1, 0, 0]));
  const dqt = seg(0xdb, Buffer.concat([Buffer.from([0x00]), Buffer.alloc(64, 8)]));
  const sof = seg(0xc0, Buffer.from([8, h >> 8, h & 255, w >> 8, w & 255, 3,
    1, 0x11, 0, 2, 0x11, 0, 3, 0x11, 0]));
  const dcCounts = [0, 0, 0, 12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0];
  const dht = seg(0xc4, Buffer.concat([
    Buffer.from([0x00]), Buffer.from(dcCounts), Buffer.from([0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11]),
    Buffer.from([0x10]), Buffer.from([1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0]), Buffer.from([0x00]),
  ]));
  const sos = seg(0xda, Buffer.from([3, 1, 0x00, 2, 0x00, 3, 0x00, 0, 63, 0]));

  const out = [];
  let acc = 0, nbits = 0;
  const put = (value, len) => {
    for (let i = len - 1; i >= 0; i--) {
      acc = (acc << 1) | ((value >> i) & 1);
      if (++nbits === 8) {
        out.push(acc);
        if (acc === 0xff) out.push(0);
        acc = 0; nbits = 0;
      }
    }
  };
  const prev = [0, 0, 0];
  for (let by = 0; by < bh; by++) {
    for (let bx = 0; bx < bw; bx++) {
      const [r, g, b] = pixel(Math.min(w - 1, bx * 8 + 4), Math.min(h - 1, by * 8 + 4));
      const ycc = [
        0.299 * r + 0.587 * g + 0.114 * b,
        128 - 0.168736 * r - 0.331264 * g + 0.5 * b,
        128 + 0.5 * r - 0.418688 * g - 0.081312 * b,
      ];
      for (let c = 0; c < 3; c++) {
        // DC of a flat block is 8 * (value - 128); the quantiser of 8 leaves value - 128.
        const dc = Math.max(-1023, Math.min(1023, Math.round(ycc[c] - 128)));
        const diff = dc - prev[c];
        prev[c] = dc;
        const mag = Math.abs(diff);
        const cat = mag === 0 ? 0 : Math.floor(Math.log2(mag)) + 1;
        put(cat, 4);
        if (cat) put(diff > 0 ? diff : diff + (1 << cat) - 1, cat);
        put(0, 1); // EOB: all AC coefficients are zero
      }
    }
  }
  if (nbits) put(0xff, 8 - nbits);
  return Buffer.concat([
    Buffer.from([0xff, 0xd8]), app0, dqt, sof, dht, sos, Buffer.from(out), Buffer.from([0xff, 0xd9]),
  ]);
}
