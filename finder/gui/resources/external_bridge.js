// SPDX-License-Identifier: GPL-3.0-or-later
// Gives the list page its window.external: the five host calls of the pane, forwarded
// to the program through the web channel object "hostList". The channel connects
// asynchronously, so calls made before it is ready wait in a queue and go out in order.
(function () {
  var queue = [];
  var host = null;

  function send(method, element) {
    var index = "";
    if (element && element.getAttribute) {
      var value = element.getAttribute("INDEX");
      if (value !== null) index = String(value);
    }
    if (host) host.call(method, index);
    else queue.push([method, index]);
  }

  var methods = {
    onclick: function (el) { send("OnClick", el); },
    onmouseover: function (el) { send("OnMouseOver", el); },
    onmouseout: function (el) { send("OnMouseOut", el); },
    onmousemove: function (el) { send("OnMouseMove", el); },
    oninitialize: function () { send("OnInitialize", null); }
  };
  // Names are matched without regard to letter case, as the pane's host object does.
  var external = new Proxy({}, {
    get: function (target, name) {
      return typeof name === "string" ? methods[name.toLowerCase()] : undefined;
    }
  });
  Object.defineProperty(window, "external", {
    value: external, configurable: true, writable: false
  });

  function connect() {
    if (typeof qt === "undefined" || !qt.webChannelTransport) {
      setTimeout(connect, 10);
      return;
    }
    new QWebChannel(qt.webChannelTransport, function (channel) {
      host = channel.objects.hostList;
      var waiting = queue;
      queue = [];
      for (var i = 0; i < waiting.length; ++i) host.call(waiting[i][0], waiting[i][1]);
    });
  }
  connect();
})();
