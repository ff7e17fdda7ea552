// The window tests' page-side helpers: reading the window's elements as the user sees them,
// choosing menu entries with the mouse's click events, answering the error dialog with the
// Escape key; and a file server on the page's own file system, so that a test's folder is
// what the page fetches from.
Module.probe = (() => {
  'use strict';

  const windowElement = () => document.querySelector('.orbiterra-window');
  const barItems = () => Array.from(windowElement().querySelectorAll('[role="menubar"] > li > [role="menuitem"]'));
  const menuItems = (barEntry) => {
    const menu = barItems()[barEntry].parentElement.querySelector('[role="menu"]');
    return menu ? Array.from(menu.querySelectorAll(':scope > li > [role="menuitem"]')) : [];
  };
  const withCrLf = (text) => text.replace(/\r?\n/g, '\r\n');

  function describeWindow() {
    const root = windowElement();
    const client = root.querySelector('.orbiterra-client').getBoundingClientRect();
    const frame = root.getBoundingClientRect();
    return {
      title: root.querySelector('.orbiterra-title').textContent,
      left: Math.round(frame.left + window.scrollX),
      top: Math.round(frame.top + window.scrollY),
      clientWidth: Math.round(client.width),
      clientHeight: Math.round(client.height),
      shown: getComputedStyle(root).visibility === 'visible' && root.isConnected,
      icon: Boolean(root.querySelector('.orbiterra-titlebar img').src)
        && Boolean(document.querySelector('link[rel="icon"]')),
    };
  }

  function menuCaptions(barEntry) {
    return (barEntry < 0 ? barItems() : menuItems(barEntry)).map((item) => item.textContent);
  }

  function anyEntryHasShortcutCheckOrImage() {
    return Array.from(windowElement().querySelectorAll('[role^="menuitem"]')).some((item) =>
      item.getAttribute('role') !== 'menuitem' || item.hasAttribute('aria-keyshortcuts')
      || item.hasAttribute('accesskey') || item.querySelector('img, svg') || item.textContent.includes('&'));
  }

  function controls() {
    return Array.from(windowElement().querySelector('.orbiterra-client').children);
  }

  function describeControl(element) {
    const style = getComputedStyle(element);
    const view = {
      kind: element.classList.contains('orbiterra-memo') ? 'memo'
        : element.classList.contains('orbiterra-label') ? 'label' : 'image',
      left: element.offsetLeft, top: element.offsetTop,
      width: element.offsetWidth, height: element.offsetHeight,
      text: '', traits: [], textHeight: 0, viewHeight: 0,
    };
    if (view.kind === 'memo') {
      view.text = withCrLf(element.value);
      if (element.readOnly)
        view.traits.push('read-only');
      if (style.userSelect !== 'none')
        view.traits.push('selectable');
      if (element.wrap !== 'off' && style.whiteSpace === 'pre-wrap')
        view.traits.push('wraps words');
      if (style.overflowX === 'hidden' && style.overflowY === 'hidden')
        view.traits.push('no scroll bars');
      if (parseFloat(style.borderTopWidth) > 0)
        view.traits.push('border');
      view.traits.push(`font height ${parseFloat(style.fontSize)}`);
      // Both include the padding; the first covers lines scrolled out at the top as well.
      view.textHeight = element.scrollHeight;
      view.viewHeight = element.clientHeight;
    } else if (view.kind === 'label') {
      view.text = element.textContent;
      if (Number(style.fontWeight) >= 700)
        view.traits.push('bold');
      view.traits.push(`font ${style.fontFamily.split(',')[0].replace(/"/g, '').trim()}`);
      view.traits.push(`font height ${parseFloat(style.fontSize)}`);
    }
    return view;
  }

  function controlAt(left, top) {
    const element = controls().find((child) => child.offsetLeft === left && child.offsetTop === top);
    return element ? describeControl(element) : null;
  }

  // Later elements paint above earlier ones.
  function stackingTopDown() {
    return controls().reverse().map((element) => [element.offsetLeft, element.offsetTop]);
  }

  // What the client area shows in the rectangle, as 0xFFRRGGBB numbers row after row: the
  // window's background, and every image's canvas over it, cut off at the image's bounds and
  // blended by its alpha as the browser composes it.
  function clientPixels(left, top, width, height) {
    let background = 'rgba(0, 0, 0, 0)';
    for (let element = windowElement().querySelector('.orbiterra-client'); element && /rgba\(.*, 0\)$/.test(background);
      element = element.parentElement)
      background = getComputedStyle(element).backgroundColor;
    const [red, green, blue] = background.match(/\d+/g).map(Number);
    const pixels = new Array(width * height).fill(((0xFF << 24) | (red << 16) | (green << 8) | blue) >>> 0);
    for (const element of controls().filter((control) => control.classList.contains('orbiterra-image'))) {
      const canvas = element.firstElementChild;
      if (canvas.hidden || !canvas.width || !canvas.height)
        continue;
      const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
      const right = Math.min(canvas.width, element.offsetWidth), bottom = Math.min(canvas.height, element.offsetHeight);
      for (let y = 0; y < bottom; ++y) {
        for (let x = 0; x < right; ++x) {
          const px = element.offsetLeft + x - left, py = element.offsetTop + y - top;
          if (px < 0 || py < 0 || px >= width || py >= height)
            continue;
          const at = (y * canvas.width + x) * 4, alpha = data[at + 3];
          const blend = (channel, under) => Math.round((data[at + channel] * alpha + under * (255 - alpha)) / 255);
          pixels[py * width + px] = ((0xFF << 24) | (blend(0, red) << 16) | (blend(1, green) << 8) | blend(2, blue)) >>> 0;
        }
      }
    }
    return pixels;
  }

  function click(element) {
    const box = element.getBoundingClientRect();
    const at = { bubbles: true, cancelable: true, clientX: box.left + 2, clientY: box.top + 2 };
    element.dispatchEvent(new PointerEvent('pointerdown', at));
    element.dispatchEvent(new MouseEvent('mousedown', at));
    element.dispatchEvent(new PointerEvent('pointerup', at));
    element.dispatchEvent(new MouseEvent('mouseup', at));
    element.dispatchEvent(new MouseEvent('click', at));
  }

  // Opens the bar entry's menu and clicks the command; the choice waits in the event queue.
  function choose(barEntry, command) {
    click(barItems()[barEntry]);
    click(menuItems(barEntry)[command]);
  }

  // Clicks the title bar's close box; the request waits in the event queue.
  function requestClose() {
    click(windowElement().querySelector('.orbiterra-titlebar button'));
  }

  let seenDialog = null;
  let watcher = null;

  function readAndAnswer(dialog) {
    const buttons = Array.from(dialog.querySelectorAll('button'));
    seenDialog = {
      caption: dialog.querySelector(`#${dialog.getAttribute('aria-labelledby')}`).textContent,
      text: withCrLf(dialog.querySelector(`#${dialog.getAttribute('aria-describedby')}`).textContent),
      buttons: buttons.map((button) => button.textContent).sort(),
      defaultButton: buttons.includes(document.activeElement) ? document.activeElement.textContent : '',
      errorSymbol: Boolean(dialog.querySelector('[role="img"][aria-label="Fehler"]')),
      alertdialog: dialog.getAttribute('aria-modal') === 'true',
    };
    document.activeElement.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true, cancelable: true }));
  }

  // The next error dialog is read and answered with Escape once it shows and has the focus.
  function answerNextDialogWithEscape() {
    seenDialog = null;
    watcher = new MutationObserver(() => {
      const dialog = document.querySelector('[role="alertdialog"]');
      if (!dialog)
        return;
      watcher.disconnect();
      setTimeout(() => readAndAnswer(dialog), 0);
    });
    watcher.observe(document.body, { childList: true });
  }

  function takeDialog() {
    watcher.disconnect();
    const dialog = seenDialog;
    seenDialog = null;
    return dialog;
  }

  // Runs the next of the steps the test posted, from a task of its own as the loop waits, and
  // wakes the loop with an event that names no window.
  function postToLoop() {
    setTimeout(() => {
      Module.runPostedStep();
      Module.page.post({ form: 0, kind: 'wake' });
    }, 0);
  }

  return {
    describeWindow, menuCaptions, anyEntryHasShortcutCheckOrImage, controlAt, stackingTopDown, clientPixels,
    choose, requestClose, answerNextDialogWithEscape, takeDialog, postToLoop,
  };
})();

// The page's folder is the test's current folder on the page's own file system. Put in place
// before the program runs, once every part of the page is.
Module.preRun = [].concat(Module.preRun || [], () => {
  Module.page.fetchResource = async (name) => {
    try {
      if (!FS.isFile(FS.stat(name).mode))
        return new Response('not found', { status: 404 });
      const bytes = FS.readFile(name);
      return new Response(bytes, { status: 200, headers: { 'Content-Length': String(bytes.length) } });
    } catch (error) {
      return new Response('not found', { status: 404 });
    }
  };
});
