// Pictures: decoded once by the browser's own decoder and kept here, drawn on the image
// control's canvas from what was decoded; their pixels go to the program only when it asks.
(function (page) {
  'use strict';

  const pictures = new Map(); // id -> ImageBitmap
  let lastId = 0;

  // Decodes with the browser's own decoder, as the file says, with no colour correction.
  // Resolves to {ok: true, width, height, id} or {ok: false, reason}.
  async function decodePicture(bytes) {
    let bitmap;
    try {
      bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }),
        { premultiplyAlpha: 'none', colorSpaceConversion: 'none' });
    } catch (error) {
      return { ok: false, reason: error.message || String(error) };
    }
    pictures.set(++lastId, bitmap);
    return { ok: true, width: bitmap.width, height: bitmap.height, id: lastId };
  }

  // The picture's straight (not premultiplied) RGBA bytes, row after row.
  function picturePixels(id) {
    const bitmap = pictures.get(id);
    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    const context = canvas.getContext('2d', { willReadFrequently: true });
    context.drawImage(bitmap, 0, 0);
    return context.getImageData(0, 0, bitmap.width, bitmap.height).data;
  }

  function releasePicture(id) {
    const bitmap = pictures.get(id);
    if (bitmap) {
      bitmap.close();
      pictures.delete(id);
    }
  }

  // Shows picture `id` unscaled from the top-left corner; 0 shows nothing.
  function setPicture(element, id) {
    const canvas = element.firstElementChild;
    const bitmap = pictures.get(id);
    if (!bitmap) {
      canvas.hidden = true;
      canvas.width = canvas.height = 0;
      return;
    }
    canvas.width = bitmap.width;
    canvas.height = bitmap.height;
    canvas.style.width = `${bitmap.width}px`;
    canvas.style.height = `${bitmap.height}px`;
    canvas.getContext('2d').drawImage(bitmap, 0, 0);
    canvas.hidden = false;
  }

  // An image with a name, or, without one, nothing a screen reader reads: an image must have a
  // name.
  function setPictureName(element, name) {
    if (name) {
      element.setAttribute('role', 'img');
      element.setAttribute('aria-label', name);
    } else {
      element.removeAttribute('role');
      element.removeAttribute('aria-label');
    }
  }

  Object.assign(page, { decodePicture, picturePixels, releasePicture, setPicture, setPictureName });
})(Module.page = Module.page || {});
