#!/usr/bin/env python3
"""The demo page opened in headless Chromium: every picture decodes and
every player reads its audio's length. A second pass with one picture and
one audio file spoiled shows that the check tells them apart.

    demo_in_browser.py RENDER_TOOL

Exits 77 (skipped) when no Chromium is installed (Debian: chromium)."""
import os
import re
import shutil
import subprocess
import sys
import tempfile

SECONDS = 1.0

# Added to a copy of the page: after load, once every player has its
# metadata or an error, one line per picture and player into the DOM.
CHECK_SCRIPT = """<script>
window.addEventListener("load", function () {
  var audios = Array.prototype.slice.call(document.querySelectorAll("audio"));
  Promise.all(audios.map(function (a) {
    return new Promise(function (done) {
      if (a.readyState >= 1 || a.error) return done();
      a.addEventListener("loadedmetadata", done);
      a.addEventListener("error", done);
    });
  })).then(function () {
    var lines = [];
    document.querySelectorAll("img").forEach(function (i) {
      lines.push("img " + (i.complete && i.naturalWidth > 0 ? "ok" : "bad") + " " +
                 i.getAttribute("src") + " " + i.naturalWidth);
    });
    audios.forEach(function (a) {
      lines.push("audio " + (a.readyState >= 1 && !a.error ? "ok" : "bad") + " " +
                 a.getAttribute("src") + " " + a.duration);
    });
    var pre = document.createElement("pre");
    pre.id = "browser-check";
    pre.textContent = lines.join("\\n");
    document.body.appendChild(pre);
  });
});
</script>"""


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def find_chromium():
    for name in ("chromium", "chromium-browser"):
        found = shutil.which(name)
        if found:
            return found
    return None


def browser_check(chromium, folder, profile):
    """The check's lines for the page in folder, as (kind, ok, src, number)."""
    with open(os.path.join(folder, "index.html"), encoding="utf-8") as page:
        html = page.read()
    with open(os.path.join(folder, "check.html"), "w", encoding="utf-8") as page:
        page.write(html.replace("</body>", CHECK_SCRIPT + "</body>"))
    command = [chromium, "--headless", "--disable-gpu", "--no-first-run",
               "--disable-background-networking", "--disable-component-update",
               "--disable-sync", "--user-data-dir=" + profile,
               "--virtual-time-budget=60000", "--dump-dom",
               "file://" + os.path.join(folder, "check.html")]
    # Chromium's sandbox refuses to run as root.
    if os.geteuid() == 0:
        command.insert(1, "--no-sandbox")
    result = subprocess.run(command, capture_output=True, text=True, timeout=300)
    match = re.search(r'<pre id="browser-check">(.*?)</pre>', result.stdout, re.S)
    if not match:
        fail("the page's check did not finish; chromium said:\n" + result.stderr[-2000:])
    rows = []
    for line in match.group(1).strip().split("\n"):
        kind, state, src, number = line.split(" ")
        rows.append((kind, state == "ok", src, float(number)))
    return html, rows


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    tool = sys.argv[1]
    chromium = find_chromium()
    if not chromium:
        print("SKIP: no chromium installed (Debian package 'chromium'; scripts/setup installs it)")
        return 77
    with tempfile.TemporaryDirectory(prefix="vornak-demo-browser-") as scratch:
        folder = os.path.join(scratch, "demo")
        subprocess.run([tool, "--demo", folder, "--demo-seconds", str(SECONDS)], check=True,
                       stdout=subprocess.DEVNULL)
        html, rows = browser_check(chromium, folder, os.path.join(scratch, "profile"))

        # Every picture and player of the page was looked at, and each
        # loaded: the pictures with their width, the players with the
        # signal's length.
        pictures = re.findall(r'<img src="([^"]+)"', html)
        players = re.findall(r'<audio controls preload="metadata" src="([^"]+)"', html)
        if len(players) != 101 or len(pictures) < 4 * 100:
            fail("the page has %d players and %d pictures" % (len(players), len(pictures)))
        if [r[2] for r in rows if r[0] == "img"] != pictures:
            fail("the browser saw other pictures than the page lists")
        if [r[2] for r in rows if r[0] == "audio"] != players:
            fail("the browser saw other players than the page lists")
        for kind, ok, src, number in rows:
            if not ok:
                fail("%s %s did not load" % (kind, src))
            if kind == "audio" and abs(number - SECONDS) > 0.01:
                fail("%s lasts %g s, not %g" % (src, number, SECONDS))
            if kind == "img" and number <= 0:
                fail("%s has no width" % src)

        # Spoiled files show as such: the check sees failures.
        spoiled_picture = next(p for p in pictures
                               if p.endswith("-spectrogram.png") and not p.startswith("input"))
        spoiled_audio = players[5]
        for name in (spoiled_picture, spoiled_audio):
            with open(os.path.join(folder, name), "r+b") as spoiled:
                spoiled.write(b"not a picture or a sound" * 4)
        _, rows = browser_check(chromium, folder, os.path.join(scratch, "profile"))
        bad = sorted({src for kind, ok, src, _ in rows if not ok})
        if bad != sorted([spoiled_picture, spoiled_audio]):
            fail("with %s and %s spoiled the check reports %s"
                 % (spoiled_picture, spoiled_audio, bad))
    print("every picture and player of the demo page loads in %s" % chromium)
    return 0


if __name__ == "__main__":
    sys.exit(main())
