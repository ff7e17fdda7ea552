// Pictures: decoded by the browser's own decoder, drawn on the image control's canvas.
(function (page) {
  'use strict';

  // Decodes with the browser's own decoder, as the file says, with no colour correction.
  // Resolves to {ok: true, width, height, rgba} with straight RGBA bytes or {ok: false, reason}.
  async function decodePicture(bytes) {
    let bitmap;
    try {
      bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }),
        { premultiplyAlpha: 'none', colorSpaceConversion: 'none' });
    } catch (error) {
      return { ok: false, reason: error.message || String(error) };
    }
    try {
      const width = bitmap.width;
      const height = bitmap.height;
      const canvas = new OffscreenCanvas(width, height);
      const context = canvas.getContext('2d', { willReadFrequently: true });
      context.drawImage(bitmap, 0, 0);
      return { ok: true, width, height, rgba: context.getImageData(0, 0, width, height).data };
    } catch (error) {
      return { ok: false, reason: error.message || String(error) };
    } finally {
      bitmap.close();
    }
  }


  // rgba: straight (not premultiplied) RGBA bytes, row after row; null shows nothing.
  function setPicture(element, width, height, rgba) {
    const canvas = element.firstElementChild;
    if (!rgba) {
      canvas.hidden = true;
      canvas.width = canvas.height = 0;
      return;
    }
    canvas.width = width;
    canvas.height = height;
    canvas.style.width = `${width}px`;
    canvas.style.height = `${height}px`;
    canvas.getContext('2d').putImageData(new ImageData(new Uint8ClampedArray(rgba), width, height), 0, 0);
    canvas.hidden = false;
  }

  Object.assign(page, { decodePicture, setPicture });
})(Module.page = Module.page || {});
