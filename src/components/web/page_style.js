// The page's half of the web backend is Module.page, put together from the page_*.js files in
// the order the build names them; the program calls it only through WebPage (web_page.h).
// This part: the styles of the window and the dialog, and making elements.
(function (page) {
  'use strict';

  const style = `
/* The window stays at --left when the page is wide enough: its width and two borders. */
.orbiterra-window {
  position: absolute; box-sizing: content-box; border: 1px solid #6b7280; width: var(--width);
  left: max(0px, min(var(--left), 100% - var(--width) - 2px)); top: max(0px, var(--top));
  background: #f0f0f0; color: #000; font: 13px system-ui, "DejaVu Sans", sans-serif;
  box-shadow: 0 6px 24px rgba(0, 0, 0, 0.35); user-select: none;
}
.orbiterra-window[data-shown="false"] { visibility: hidden; }
.orbiterra-titlebar {
  display: flex; align-items: center; gap: 6px; height: 30px; padding: 0 4px 0 8px;
  background: #1f4e8c; color: #fff;
}
.orbiterra-titlebar img { width: 16px; height: 16px; }
.orbiterra-titlebar .orbiterra-title { flex: 1; font-weight: 600; }
.orbiterra-titlebar button {
  width: 28px; height: 24px; border: 0; background: transparent; color: #fff; font: inherit; font-size: 16px;
}
.orbiterra-titlebar button:hover, .orbiterra-titlebar button:focus-visible { background: #c42b1c; outline: none; }
.orbiterra-menubar {
  display: flex; flex-wrap: wrap; margin: 0; padding: 0; list-style: none;
  background: #fff; border-bottom: 1px solid #d0d0d0;
}
.orbiterra-menubar li { position: relative; list-style: none; }
.orbiterra-menubar [role="menuitem"] {
  display: block; border: 0; margin: 0; padding: 4px 9px; background: transparent; color: inherit;
  font: inherit; text-align: left; white-space: nowrap; cursor: default;
}
.orbiterra-menubar [role="menuitem"]:focus { outline: none; background: #cce4f7; }
.orbiterra-menubar [role="menuitem"][aria-expanded="true"] { background: #cce4f7; }
.orbiterra-menu {
  position: absolute; left: 0; top: 100%; z-index: 10; min-width: 130px; margin: 0; padding: 2px;
  list-style: none; background: #fff; border: 1px solid #a0a0a0; box-shadow: 2px 2px 6px rgba(0, 0, 0, 0.25);
}
.orbiterra-menu[hidden] { display: none; }
.orbiterra-menu [role="menuitem"] { width: 100%; padding: 4px 24px 4px 20px; }
/* The controls' default font: DefaultFontHeight (backend.h), the size the window was designed with. */
.orbiterra-client { position: relative; overflow: hidden; font-size: 11px; }
.orbiterra-client > * { position: absolute; box-sizing: border-box; margin: 0; }
/* Lines of DefaultLineHeight (backend.h), whatever line height a browser makes of the font it
   finds: Firefox gives Noto Sans 16 at 11 pixels. */
.orbiterra-memo {
  resize: none; overflow: hidden; padding: 2px 3px; border: 1px solid #7a7a7a; background: #fff;
  color: #000; font: inherit; line-height: 13px; white-space: pre-wrap; overflow-wrap: break-word; user-select: text;
}
.orbiterra-label { white-space: pre; font: inherit; line-height: normal; }
.orbiterra-label > span { display: inline-block; }
.orbiterra-image { overflow: hidden; }
.orbiterra-image canvas { display: block; }
.orbiterra-overlay { position: fixed; inset: 0; z-index: 100; background: rgba(0, 0, 0, 0.08); }
.orbiterra-dialog {
  position: fixed; left: 50%; top: 40%; transform: translate(-50%, -50%); z-index: 101;
  min-width: min(300px, 100vw - 16px); max-width: min(600px, 100vw - 16px); border: 1px solid #6b7280; background: #f0f0f0; color: #000;
  font: 13px system-ui, "DejaVu Sans", sans-serif; box-shadow: 0 8px 30px rgba(0, 0, 0, 0.4);
}
.orbiterra-dialog .orbiterra-titlebar { height: 28px; }
.orbiterra-dialog-body { display: flex; gap: 14px; align-items: flex-start; padding: 18px 18px 10px; background: #fff; }
.orbiterra-error-symbol {
  flex: none; width: 32px; height: 32px; border-radius: 50%; background: #c42b1c; color: #fff;
  font: bold 22px/32px sans-serif; text-align: center;
}
.orbiterra-dialog-text { margin: 6px 0 0; white-space: pre-wrap; overflow-wrap: anywhere; user-select: text; }
.orbiterra-dialog-buttons { display: flex; justify-content: flex-end; gap: 8px; padding: 10px 14px; }
.orbiterra-dialog-buttons button { min-width: 80px; padding: 4px 10px; font: inherit; }
.orbiterra-dialog-buttons button:focus-visible { outline: 2px solid #1f4e8c; outline-offset: 1px; }
.orbiterra-ended { margin: 40px; font: 16px system-ui, "DejaVu Sans", sans-serif; }
/* The narrow layout, where the page is narrower than the window (a phone, a narrow browser
   window, a high zoom; page_window.js decides): the window takes the page's width, its menu bar
   wraps into rows and opens its menus across the whole bar, and the controls follow each other
   down the client area in the order of their designed places, top to bottom: the memo as wide
   as the window and as high as its whole text (page_controls.js measures it), in a size that
   reads well on a phone, a picture wider
   than the page scaled down to its width, never up. Nothing needs sideways scrolling. */
.orbiterra-window[data-layout="narrow"] { left: 0; right: 0; top: 0; width: auto; box-shadow: none; }
.orbiterra-window[data-layout="narrow"] .orbiterra-menubar { position: relative; }
.orbiterra-window[data-layout="narrow"] .orbiterra-menubar li { position: static; }
.orbiterra-window[data-layout="narrow"] .orbiterra-menubar [role="menuitem"] { padding: 10px 12px; }
.orbiterra-window[data-layout="narrow"] .orbiterra-menu { right: 0; }
.orbiterra-window[data-layout="narrow"] .orbiterra-menu [role="menuitem"] { padding: 10px 20px; }
.orbiterra-window[data-layout="narrow"] .orbiterra-client {
  display: flex; flex-direction: column; align-items: flex-start; gap: 12px; padding: 12px;
  width: auto !important; height: auto !important;
}
.orbiterra-window[data-layout="narrow"] .orbiterra-client > * {
  position: static !important; width: auto !important; height: auto !important; max-width: 100%;
}
.orbiterra-window[data-layout="narrow"] .orbiterra-memo {
  align-self: stretch; height: var(--text-height, auto) !important; padding: 6px 8px; font-size: 15px; line-height: 1.45;
}
.orbiterra-window[data-layout="narrow"] .orbiterra-image canvas { max-width: 100%; height: auto !important; }
/* A contrast theme (forced colours) replaces every background with its own: the entry that has
   the keyboard or whose menu is open, and a pointed-at or focused close button, take the
   theme's selection colours instead, and every other focus shows as an outline in them. */
@media (forced-colors: active) {
  .orbiterra-menubar [role="menuitem"]:focus, .orbiterra-menubar [role="menuitem"][aria-expanded="true"],
  .orbiterra-titlebar button:hover, .orbiterra-titlebar button:focus-visible {
    forced-color-adjust: none; background: Highlight; color: HighlightText;
  }
  .orbiterra-memo:focus-visible, .orbiterra-dialog-buttons button:focus-visible { outline: 2px solid Highlight; outline-offset: 1px; }
}
`;

  // A new element of the class, with the attributes and the text given.
  function newElement(tag, className, attributes = {}, text = '') {
    const made = document.createElement(tag);
    if (className)
      made.className = className;
    for (const name of Object.keys(attributes))
      made.setAttribute(name, attributes[name]);
    if (text)
      made.textContent = text;
    return made;
  }

  // The title bar of a window or a dialog: its caption is the element with this id.
  function titleBar(id, caption) {
    const bar = newElement('div', 'orbiterra-titlebar');
    bar.appendChild(newElement('span', 'orbiterra-title', { id }, caption));
    return bar;
  }

  // Sets the inline style properties given whose values differ: an unchanged page keeps its
  // layout.
  function setStyle(element, properties) {
    for (const name of Object.keys(properties)) {
      if (element.style.getPropertyValue(name) !== properties[name])
        element.style.setProperty(name, properties[name]);
    }
  }

  // The window's style sheet: the page's own (the link with the id orbiterra-style, in a page
  // built with the window in its markup), or else one made here. A sheet made in script, unlike
  // a <style> element, needs no exception in a Content-Security-Policy.
  let installed = false;
  function installStyle() {
    if (installed || document.getElementById('orbiterra-style'))
      return;
    const sheet = new CSSStyleSheet();
    sheet.replaceSync(style);
    document.adoptedStyleSheets = [...document.adoptedStyleSheets, sheet];
    installed = true;
  }

  Object.assign(page, { newElement, titleBar, setStyle, installStyle, styleText: style });
})(Module.page = Module.page || {});
