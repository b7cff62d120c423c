#include "ReportAssets.h"

namespace orvitel::tools {

const char kReportStyle[] =
    R"css(body { font: 14px/1.4 sans-serif; margin: 1em auto; max-width: 1040px; color: #222; }
h1 { font-size: 1.5em; margin: 0.2em 0; }
h2 { font-size: 1.1em; margin: 1em 0 0.3em; }
.sources { color: #666; margin: 0; }
dl { display: grid; grid-template-columns: max-content auto; gap: 0.1em 1em; margin: 0; }
dt { color: #555; }
dd { margin: 0; font-variant-numeric: tabular-nums; }
svg { display: block; width: 100%; height: auto; background: #fff; border: 1px solid #ddd; }
svg text { font: 11px sans-serif; fill: #333; }
#route-lines path { fill: none; stroke-width: 3; stroke-linecap: round; stroke-linejoin: round; }
#start { fill: #1a9641; stroke: #fff; stroke-width: 2; }
#end { fill: #222; stroke: #fff; stroke-width: 2; }
#route-mark { fill: none; stroke: #e0007a; stroke-width: 3; }
#scale path { fill: none; stroke: #222; stroke-width: 1.5; }
.axis path { stroke: #e4e4e4; stroke-width: 1; }
.nofix { fill: #f6d3d3; }
polyline.speed { fill: none; stroke: #1f4e9c; stroke-width: 1.5; stroke-linejoin: round;
  stroke-linecap: round; }
.video rect { fill: #8a63c7; cursor: pointer; }
.video:hover rect, .video:focus rect { fill: #5b3a99; }
.video text { fill: #fff; pointer-events: none; }
#plot-cursor { stroke: #e0007a; stroke-width: 1; }
#plot-mark { fill: #e0007a; }
#readout { min-height: 1.4em; font-variant-numeric: tabular-nums; }
#player video { display: block; max-width: 100%; height: 360px; background: #000; }
table { border-collapse: collapse; }
td, th { padding: 0.15em 0.8em 0.15em 0; text-align: left; }
code { background: #f2f2f2; padding: 0 0.2em; }
)css";

// Plain DOM, no library: the page must work offline and from a file.
const char kReportScript[] = R"js((function () {
  'use strict';
  var data = JSON.parse(document.getElementById('report-data').textContent);
  var plot = document.getElementById('plot');
  var route = document.getElementById('route');
  var readout = document.getElementById('readout');
  var cursor = document.getElementById('plot-cursor');
  var plotMark = document.getElementById('plot-mark');
  var routeMark = document.getElementById('route-mark');
  var MS_PER_DAY = 86400000;
  // Farther than this from a drawn sample the pointer is in a gap.
  var GAP_MS = 10000;

  function two(n) { return (n < 10 ? '0' : '') + n; }
  function clock(ms) {
    var s = Math.floor((((ms % MS_PER_DAY) + MS_PER_DAY) % MS_PER_DAY) / 1000);
    return two(Math.floor(s / 3600)) + ':' + two(Math.floor(s / 60) % 60) + ':' + two(s % 60);
  }
  function plotX(t) { return data.left + t * data.pxPerMs; }
  function plotY(v) {
    return data.bottom - Math.min(v, data.maxSpeed) / data.maxSpeed * (data.bottom - data.top);
  }
  function svgPoint(svg, event) {
    var p = svg.createSVGPoint();
    p.x = event.clientX;
    p.y = event.clientY;
    return p.matrixTransform(svg.getScreenCTM().inverse());
  }
  function show(el, on) { if (el) el.setAttribute('visibility', on ? 'visible' : 'hidden'); }
  // The drawn sample nearest to a time (offset from the origin), by bisection.
  function nearest(t) {
    var lo = 0, hi = data.t.length - 1;
    if (hi < 0) return -1;
    while (hi - lo > 1) {
      var mid = (lo + hi) >> 1;
      if (data.t[mid] <= t) lo = mid; else hi = mid;
    }
    return Math.abs(data.t[hi] - t) < Math.abs(data.t[lo] - t) ? hi : lo;
  }
  function mark(i, t) {
    if (i < 0) {
      readout.textContent = clock(data.origin + t) + ' \u00b7 no record';
      show(plotMark, false);
      show(routeMark, false);
      return;
    }
    readout.textContent = clock(data.origin + data.t[i]) + ' \u00b7 ' + data.v[i].toFixed(1) +
        ' km/h' + (data.x[i] === null ? ' \u00b7 no position' : '');
    plotMark.setAttribute('cx', plotX(data.t[i]));
    plotMark.setAttribute('cy', plotY(data.v[i]));
    show(plotMark, true);
    if (routeMark && data.x[i] !== null) {
      routeMark.setAttribute('cx', data.x[i]);
      routeMark.setAttribute('cy', data.y[i]);
      show(routeMark, true);
    } else {
      show(routeMark, false);
    }
  }
  function setCursor(t) {
    cursor.setAttribute('transform', 'translate(' + plotX(t) + ' 0)');
    show(cursor, true);
  }
  function timeAt(event) { return (svgPoint(plot, event).x - data.left) / data.pxPerMs; }

  plot.addEventListener('mousemove', function (event) {
    var t = timeAt(event);
    var i = nearest(t);
    // One column's width of slack: the thinned samples are that far apart.
    if (i >= 0 && Math.abs(data.t[i] - t) > GAP_MS + 1 / data.pxPerMs) i = -1;
    setCursor(t);
    mark(i, t);
  });
  plot.addEventListener('mouseleave', function () {
    show(cursor, false);
    show(plotMark, false);
    show(routeMark, false);
  });
  if (route) {
    route.addEventListener('mousemove', function (event) {
      var p = svgPoint(route, event);
      var best = -1, bestD = 400;  // within 20 units
      for (var i = 0; i < data.x.length; ++i) {
        if (data.x[i] === null) continue;
        var dx = data.x[i] - p.x, dy = data.y[i] - p.y, d = dx * dx + dy * dy;
        if (d < bestD) { bestD = d; best = i; }
      }
      if (best < 0) {
        show(routeMark, false);
        show(plotMark, false);
        show(cursor, false);
        return;
      }
      setCursor(data.t[best]);
      mark(best, data.t[best]);
    });
  }

  var player = document.getElementById('player');
  var video = document.getElementById('player-video');
  function openVideo(span, t) {
    var start = Number(span.getAttribute('data-start')) - data.origin;
    var length = Number(span.getAttribute('data-length'));
    var offset = Math.max(0, t - start);
    if (length > 0) offset = Math.min(offset, length);
    while (video.firstChild) video.removeChild(video.firstChild);
    video.src = span.getAttribute('data-href');
    var trackUrl = span.getAttribute('data-track');
    if (trackUrl) {
      var track = document.createElement('track');
      track.kind = 'subtitles';
      track.label = 'GPS';
      track.src = trackUrl;
      track.default = true;
      video.appendChild(track);
    }
    var seconds = offset / 1000;
    video.currentTime = seconds;
    video.addEventListener('loadedmetadata', function () { video.currentTime = seconds; },
                           {once: true});
    document.getElementById('player-title').textContent = 'Camera ' +
        span.getAttribute('data-camera') + ' at ' + clock(data.origin + start + offset);
    player.hidden = false;
    player.setAttribute('data-offset', seconds.toFixed(3));
  }
  var spans = document.querySelectorAll('#plot .video');
  for (var k = 0; k < spans.length; ++k) {
    spans[k].addEventListener('click', function (event) {
      openVideo(event.currentTarget, timeAt(event));
    });
    spans[k].addEventListener('keydown', function (event) {
      if (event.key === 'Enter') {
        var s = event.currentTarget;
        openVideo(s, Number(s.getAttribute('data-start')) - data.origin);
      }
    });
  }
})();
)js";

}  // namespace orvitel::tools
