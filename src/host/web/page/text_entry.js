// The phone's own keyboard for the name entry. A phone shows its keyboard only for a text field,
// and its keys come as text (keydown says only 229, "being composed"), so the page has a field:
// the name entry and the Keyboard button focus it, and what it holds is the name as typed. Each
// change of it goes to the game as the keys that make the same change: Backspace for what went,
// then the letters that came. Letters the game cannot store (ä, ñ, ß) never reach it, as on the
// desktop, and the field drops them too, so that the two stay the same. Enter (the keyboard's
// Done or Go) ends the entry.
'use strict';

window.QuellixParts = window.QuellixParts || {};

QuellixParts.textEntry = function (page) {
  var form = document.getElementById('name-form');
  var field = document.getElementById('name-field');
  // The name entry's longest name.
  var longest = 12;
  // What the game was sent, as the field shows it.
  var sent = '';
  var atNameEntry = false;

  function storable(text) {
    return text
      .toUpperCase()
      .replace(/[^A-Z0-9 ]/g, '')
      .slice(0, longest);
  }

  // The page takes at most so much text an event (page_bridge.cpp's text length, in bytes).
  function send(text) {
    for (var i = 0; i < text.length; i += 32) page.queue({ kind: 11, key: text.slice(i, i + 32) });
  }

  function follow() {
    var name = storable(field.value);
    var same = 0;
    while (same < name.length && same < sent.length && name[same] === sent[same]) ++same;
    send('\b'.repeat(sent.length - same) + name.slice(same));
    sent = name;
  }

  field.addEventListener('input', function (e) {
    follow();
    // The phone's keyboard is left alone while it composes a word; the field shows what the game
    // has once it is done.
    if (!e.isComposing && field.value !== sent) field.value = sent;
  });
  field.addEventListener('compositionend', function () {
    follow();
    field.value = sent;
  });
  field.addEventListener('keydown', function (e) {
    // Backspace in an empty field changes nothing there, so no input says it; the game may still
    // have letters typed on a real keyboard.
    if (e.key === 'Backspace' && field.value === '') send('\b');
    if (e.key === 'Escape') {
      e.preventDefault();
      page.tapKey('Escape');
      close();
    }
  });
  form.addEventListener('submit', function (e) {
    e.preventDefault();
    send('\r');
    field.value = '';
    sent = '';
  });
  field.addEventListener('blur', function () {
    if (!atNameEntry) hide();
  });

  function hide() {
    if (form.hidden) return;
    form.hidden = true;
    page.layout();
  }
  function open() {
    if (form.hidden) {
      form.hidden = false;
      page.layout();
    }
    field.focus();
  }
  function close() {
    field.blur();
    hide();
    page.focusGame();
  }

  return {
    open: open,
    // The name is being typed: the field has the focus at the name entry. (Opened in play,
    // the field goes again at the next tap on the picture.)
    typing: function () {
      return atNameEntry && document.activeElement === field;
    },
    // The game came to its name entry (its name empty), or left it. Where the player plays by
    // touch the field takes the focus at once; a mouse player may well have a keyboard, and keeps
    // the game's own keys.
    nameEntry: function (shown) {
      atNameEntry = shown;
      field.value = '';
      sent = '';
      if (shown) {
        if (page.playedByTouch()) open();
      } else if (document.activeElement === field) {
        close();
      } else {
        hide();
      }
    },
    // A tap on the picture at the name entry is a gesture of the player's: there a phone lets
    // the page bring up its keyboard.
    tapped: function () {
      if (atNameEntry) open();
    },
  };
};
