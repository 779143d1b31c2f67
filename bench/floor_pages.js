// The pages bench/web_cpu.js measures the game's page against: what any page costs in Chromium
// with nothing on it, with an animation frame asked for and nothing drawn, and with a changing
// 320 x 200 picture put on its canvas every animation frame (bench/bare_page.html).
'use strict';

const frame = `<!doctype html><html lang="en"><head><meta charset="utf-8"><title>floor</title>
<style>html, body { margin: 0; height: 100%; background: #000; }</style></head><body>
<script>
  'use strict';
  window.framesShown = 0;
  (function next() { ++window.framesShown; requestAnimationFrame(next); })();
</script></body></html>
`;

const blank = `<!doctype html><html lang="en"><head><meta charset="utf-8"><title>floor</title>
<style>html, body { margin: 0; height: 100%; background: #000; }</style></head><body>
<script>window.framesShown = 11;</script></body></html>
`;

module.exports = { 'blank.html': blank, 'frames_only.html': frame };
