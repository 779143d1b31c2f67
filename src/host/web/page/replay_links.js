// A recording in a link: "#r=" and the file in base64url (RFC 4648's alphabet for addresses,
// without padding). The part after "#" never goes to the server, so the game travels with the
// link alone. Links longer than about 2,000 characters break in mail and chat programs, so a
// longer recording is said to be too long rather than made into one.
'use strict';

window.QuellixLinks = (function () {
  var limit = 2000;

  function encode(bytes) {
    var text = '';
    for (var i = 0; i < bytes.length; i += 0x8000) {
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    }
    return btoa(text).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
  }

  // Throws for text that is not base64url.
  function decode(text) {
    if (!/^[A-Za-z0-9_-]*$/.test(text) || text.length % 4 === 1) {
      throw new Error("the link's recording is not in base64url");
    }
    var plain = atob(text.replace(/-/g, '+').replace(/_/g, '/'));
    var bytes = new Uint8Array(plain.length);
    for (var i = 0; i < plain.length; ++i) bytes[i] = plain.charCodeAt(i);
    return bytes;
  }

  // The address of this page playing the recording, whatever the page's own address holds.
  function linkFor(bytes) {
    return location.origin + location.pathname + '#r=' + encode(bytes);
  }

  return { limit: limit, encode: encode, decode: decode, linkFor: linkFor };
})();
