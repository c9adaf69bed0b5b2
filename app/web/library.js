// The game's calls into its page (app/web/Page.h); the page side is homefix-page.js.
mergeInto(LibraryManager.library, {
  // SDL's audio resumes the page's audio context on the first touch, click or key.
  homefix_page_holds_save__deps: ['$autoResumeAudioContext', '$dynCall'],
  homefix_page_holds_save: function() {
    return Module['homefixHoldsSave'] === false ? 0 : 1;
  },
  homefix_page_wants_timer_loop: function() {
    return Module['homefixTimerLoop'] ? 1 : 0;
  },
  homefix_page_show_error: function(line) {
    if (Module['homefixShowError']) Module['homefixShowError'](UTF8ToString(line));
  },
  homefix_page_run_ended: function(status) {
    if (Module['homefixRunEnded']) Module['homefixRunEnded'](status);
  },
  homefix_page_relays_touches: function() {
    return Module['homefixRelayTouch'] ? 1 : 0;
  },
  homefix_page_pending_touches: function() {
    return Module['homefixTouches'] ? Module['homefixTouches'].length : 0;
  },
  homefix_page_relay_touch: function(kind, x, y) {
    Module['homefixRelayTouch'](['start', 'move', 'end'][kind], x, y);
  },
  // The canvas is drawn at the page's pixel ratio capped by the page (homefix-page.js),
  // so a phone is not asked to fill three times its screen in each direction.
  emscripten_get_device_pixel_ratio: function() {
    var cap = Module['homefixPixelRatio'];
    var dpr = (typeof devicePixelRatio == 'number' && devicePixelRatio) || 1.0;
    return cap ? Math.min(dpr, cap) : dpr;
  },
});
