// Last of the page's half: the windows already in the page's markup answer from now on, and the
// keys and clicks the page kept for them while this script loaded reach them in order.
(function (page) {
  'use strict';

  page.adoptMarkup();
  const kept = typeof Module.takeEarlyInput === 'function' ? Module.takeEarlyInput() : [];
  for (const event of kept) {
    if (event.type === 'click')
      event.target.dispatchEvent(new MouseEvent('click', { bubbles: true, cancelable: true }));
    else
      (document.activeElement || document.body).dispatchEvent(new KeyboardEvent('keydown', { key: event.key, bubbles: true, cancelable: true }));
  }
})(Module.page = Module.page || {});
