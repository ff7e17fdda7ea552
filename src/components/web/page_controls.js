// The controls as elements of the client area: the memo as a textarea, the label as a span of
// one line of text, the image as a canvas that shows the picture unscaled from its top-left
// corner.
(function (page) {
  'use strict';

  function createControl(win, kind) {
    let control;
    if (kind === 'memo') {
      // Named by the window's title, so that a screen reader announces whose text box it is.
      control = page.newElement('textarea', 'orbiterra-memo',
        { spellcheck: 'false', wrap: 'soft', 'aria-labelledby': win.title.id });
    } else if (kind === 'label') {
      control = page.newElement('span', 'orbiterra-label');
    } else {
      control = page.newElement('div', 'orbiterra-image');
      control.appendChild(page.newElement('canvas')).hidden = true;
    }
    win.client.appendChild(control);
    return control;
  }

  function removeControl(element) {
    element.remove();
  }

  // New text shows from its first line, with the caret before it, whatever was scrolled or
  // selected in the old one.
  function setMemoText(element, text) {
    element.value = text;
    element.setSelectionRange(0, 0);
    element.scrollTop = 0;
  }

  function setReadOnly(element, readOnly) {
    element.readOnly = readOnly;
  }

  function setLabelText(element, text) {
    element.textContent = text;
  }

  function setBounds(element, left, top, width, height) {
    Object.assign(element.style, { left: `${left}px`, top: `${top}px`, width: `${width}px`, height: `${height}px` });
  }

  // Puts `element` directly below `above`, or on top of all; later children paint above earlier ones.
  function stack(win, element, above) {
    if (above)
      win.client.insertBefore(element, above);
    else
      win.client.appendChild(element);
  }

  function setFont(element, family, pixels, bold, italic, fixedPitch) {
    const fallback = fixedPitch ? 'monospace' : 'sans-serif';
    element.style.fontFamily = family ? `"${family.replace(/["\\]/g, '')}", ${fallback}` : '';
    element.style.fontSize = pixels > 0 ? `${pixels}px` : '';
    element.style.fontWeight = bold ? 'bold' : '';
    element.style.fontStyle = italic ? 'italic' : '';
  }

  // The size the text takes, whatever size the element has now.
  function naturalSize(element) {
    const width = element.style.width;
    const height = element.style.height;
    element.style.width = 'auto';
    element.style.height = 'auto';
    const box = element.getBoundingClientRect();
    element.style.width = width;
    element.style.height = height;
    return { width: Math.ceil(box.width), height: Math.ceil(box.height) };
  }

  Object.assign(page, { createControl, removeControl, setMemoText, setReadOnly, setLabelText, setBounds, stack, setFont, naturalSize });
})(Module.page = Module.page || {});
