// The controls as elements of the client area: the memo as a textarea, the label as a span of
// one line of text, the image as a canvas that shows the picture unscaled from its top-left
// corner.
(function (page) {
  'use strict';

  // The controls of a window taken over from the page's markup are taken over too, in the order
  // the program creates them.
  function createControl(win, kind) {
    const ordinal = String(win.controls++);
    const made = win.client.querySelector(`:scope > [data-control="${ordinal}"]`);
    if (made)
      return made;
    let control;
    if (kind === 'memo') {
      // Named by the window's title, so that a screen reader announces whose text box it is.
      control = page.newElement('textarea', 'orbiterra-memo',
        { spellcheck: 'false', wrap: 'soft', 'aria-labelledby': win.title.id });
    } else if (kind === 'label') {
      // The inner span takes the size of the text, whatever size the label has.
      control = page.newElement('span', 'orbiterra-label');
      control.appendChild(page.newElement('span'));
    } else {
      control = page.newElement('div', 'orbiterra-image');
      control.appendChild(page.newElement('canvas')).hidden = true;
    }
    control.dataset.control = ordinal;
    win.client.appendChild(control);
    return control;
  }

  function removeControl(element) {
    element.remove();
  }

  // New text shows from its first line, with the caret before it, whatever was scrolled or
  // selected in the old one. Text shown so already stays as it is, without a layout of the page.
  function setMemoText(element, text) {
    if (element.value === text && element.selectionStart === 0 && element.selectionEnd === 0)
      return;
    element.value = text;
    element.setSelectionRange(0, 0);
    element.scrollTop = 0;
    fitMemo(element);
  }

  // In the narrow layout the memo grows to show its whole text, having no scroll bar: its
  // height (--text-height) is measured whenever its text or the window's layout changes. In the
  // designed layout it keeps its own size, and nothing is measured.
  function fitMemo(memo) {
    const win = memo.closest('.orbiterra-window');
    if (!win || win.dataset.layout !== 'narrow') {
      memo.style.removeProperty('--text-height');
      return;
    }
    memo.style.setProperty('--text-height', '0px');
    const frame = memo.offsetHeight - memo.clientHeight;
    memo.style.setProperty('--text-height', `${memo.scrollHeight + frame}px`);
  }

  function setReadOnly(element, readOnly) {
    if (element.readOnly !== readOnly)
      element.readOnly = readOnly;
  }

  function setLabelText(element, text) {
    const inner = element.firstElementChild;
    if (inner.textContent !== text)
      inner.textContent = text;
  }

  // (The order is the controls' order in the narrow layout: by their designed places.)
  function setBounds(element, left, top, width, height) {
    page.setStyle(element, { left: `${left}px`, top: `${top}px`, width: `${width}px`, height: `${height}px`, order: String(top) });
  }

  // The controls the program has stacked. Those of a window taken over from the page's markup
  // are in their final order already, and the program's stacking leaves them where they are.
  const stacked = new WeakSet();

  // Puts `element` directly below `above`, or on top of all; later children paint above earlier
  // ones. Only the controls stacked so far count.
  function stack(win, element, above) {
    let next = element.nextElementSibling;
    while (next && !stacked.has(next))
      next = next.nextElementSibling;
    stacked.add(element);
    if (next === above)
      return;
    if (above)
      win.client.insertBefore(element, above);
    else
      win.client.appendChild(element);
  }

  function setFont(element, family, pixels, bold, italic, fixedPitch) {
    const fallback = fixedPitch ? 'monospace' : 'sans-serif';
    page.setStyle(element, {
      'font-family': family ? `"${family.replace(/["\\]/g, '')}", ${fallback}` : '',
      'font-size': pixels > 0 ? `${pixels}px` : '',
      'font-weight': bold ? 'bold' : '',
      'font-style': italic ? 'italic' : '',
    });
  }

  // The sizes of the label texts measured so far, by font and text. A page laid out already
  // is measured without a new layout: the labels of a window taken over from the page's markup
  // are measured as they are taken over, before the program changes anything. The font is the
  // label's computed one, whether it comes from the page's style sheet (in the markup) or from
  // the program.
  const naturalSizes = new Map();

  function naturalSize(element) {
    const span = element.firstElementChild;
    const text = span.textContent;
    const { fontFamily, fontSize, fontWeight, fontStyle } = getComputedStyle(element);
    const key = [fontFamily, fontSize, fontWeight, fontStyle, text].join('\n');
    let size = naturalSizes.get(key);
    if (!size) {
      // An empty caption takes no width and the height of one line, measured on a character
      // that has no width.
      if (!text)
        span.textContent = '\u200b';
      const box = span.getBoundingClientRect();
      size = { width: text ? Math.ceil(box.width) : 0, height: Math.ceil(box.height) };
      if (!text)
        span.textContent = '';
      if (naturalSizes.size >= 256)
        naturalSizes.clear();
      naturalSizes.set(key, size);
    }
    return size;
  }

  function measureLabels(win) {
    win.client.querySelectorAll(':scope > .orbiterra-label').forEach(naturalSize);
  }

  Object.assign(page, { createControl, removeControl, setMemoText, fitMemo, setReadOnly, setLabelText, setBounds, stack, setFont, naturalSize, measureLabels });
})(Module.page = Module.page || {});
