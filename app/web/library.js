// The page's own answers to the runtime's questions, in place of Emscripten's.
'use strict';

mergeInto(LibraryManager.library, {
  // SDL sizes the canvas by this ratio: the one the page draws at (see fletch.resolution in
  // page.js), never more than the screen's own.
  emscripten_get_device_pixel_ratio: function () {
    return (typeof fletch !== 'undefined' && fletch.resolution) ? fletch.resolution.current()
                                                                 : (window.devicePixelRatio || 1);
  },
});
