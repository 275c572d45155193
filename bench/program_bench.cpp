// The programs against the baseline shell and the peers, side by side in one
// run, in an 80 x 25 pseudo-terminal; then headless against awk. Prints one
// table: each figure, its goal, and whether the goal is met.
//
//   program_bench [--runs N] [--quick] [--strict]
//                 [--only frames|wire|memory|idle|esc|headless|snapshot|load|stream|utf8|link]
//                 [--static-bin DIR]

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "link_probes.h"
#include "probes.h"
#include "stats.h"
#include "subjects.h"
#include "table.h"

namespace bench {
namespace {

struct Options {
  int runs = 25;      // runs of each first frame
  int esc_runs = 15;  // Esc runs of the programs (the slow peers get fewer)
  int idle_seconds = 10;
  int headless_runs = 5;
  int memory_runs = 7;  // runs of each program's memory at its first frame
  int load_runs = 15;   // rounds of the large files
  int stream_runs = 3;  // runs of the 100,000 lines
  int link_runs = 9;    // runs of each first screen over the slow link
  bool strict = false;  // exit 1 when a goal is missed
  // one part of the suite: frames, wire, memory, idle, esc, headless, snapshot, load, stream,
  // utf8, link
  std::string only;
  std::string static_bin;  // QUORAL and VELTIS linked statically, measured for memory too
  bool wants(const std::string& part) const { return only.empty() || only == part; }
};

// The runs go round the subjects in turn, so that a change in the machine's
// load meanwhile falls on all of them alike. A first round warms the caches,
// as on a machine in use.
std::vector<Summary> frames_of(const std::vector<Subject>& subjects, int runs) {
  std::vector<std::vector<double>> ms(subjects.size());
  for (int round = 0; round <= runs; ++round)
    for (size_t i = 0; i < subjects.size(); ++i)
      if (std::optional<double> t = first_frame_ms(subjects[i]); t && round > 0)
        ms[i].push_back(*t);
  std::vector<Summary> out;
  for (const std::vector<double>& m : ms) out.push_back(summarise(m));
  return out;
}

void first_frames(Table& t, const Subject& menu, const Subject& box, const Subject& base,
                  const std::vector<Subject>& peers, const Options& o) {
  std::vector<Subject> all = {base, menu, box};
  all.insert(all.end(), peers.begin(), peers.end());
  const std::vector<Summary> found = frames_of(all, o.runs);
  const Summary &base_ms = found[0], &menu_ms = found[1], &box_ms = found[2];
  double peer_cost = 1e9;  // the cheaper of dialog's and whiptail's cost over the baseline
  Row row{"1. first frame, ms: median (p10-p90)"};
  for (size_t i = 0; i < all.size(); ++i) {
    row.set(all[i].name, show(found[i]));
    if (all[i].name == "dialog" || all[i].name == "whiptail")
      peer_cost = std::min(peer_cost, found[i].median - base_ms.median);
  }
  t.add(row);
  const double menu_over = menu_ms.median - base_ms.median;
  const double box_over = box_ms.median - base_ms.median;
  t.goal("   QUORAL over the baseline", fixed(menu_over, 2) + " ms", "<= 1 ms", menu_over <= 1.0);
  t.goal("   VELTIS over the baseline", fixed(box_over, 2) + " ms", "<= 1 ms", box_over <= 1.0);
  if (peer_cost < 1e9)
    t.goal("   QUORAL's cost / the cheaper peer's", fixed(menu_over / peer_cost, 2),
           "<= 0.33 (peer: " + fixed(peer_cost, 2) + " ms)", menu_over <= peer_cost / 3);
}

std::string wire_text(const Wire& w) {
  std::string text = std::to_string(w.bytes) + " B / " + std::to_string(w.writes) + " w";
  if (w.query_bytes > 0) text += " (+ a " + std::to_string(w.query_bytes) + " B query)";
  return text;
}

void wire(Table& t, const Fixtures& f, const Subject& menu, const Subject& box, const Subject& base,
          const std::vector<Subject>& peers) {
  if (!installed("strace")) {
    t.add(Row{"2. bytes and writes: not counted, strace is not installed"});
    return;
  }
  Row first{"2. first frame: bytes / writes"}, key{"2. one key: echo or move, bytes / writes"};
  const WirePhases m = wire_of(Subject{menu}.launch, menu.ready_text, menu.end_key);
  e2e::Launch echo = menu.launch;
  echo.argv.back() = f.path("echo.ini");
  const WirePhases e = wire_of(echo, menu.ready_text, "1");
  const WirePhases v = wire_of(box.launch, box.ready_text, box.move_key);
  const WirePhases b = wire_of(base.launch, base.ready_text, "x");
  first.set("QUORAL", wire_text(m.first)), key.set("QUORAL", wire_text(e.after_key));
  first.set("VELTIS", wire_text(v.first)), key.set("VELTIS", wire_text(v.after_key));
  first.set("baseline", wire_text(b.first)), key.set("baseline", wire_text(b.after_key));
  long whiptail_bytes = -1;
  for (const Subject& p : peers) {
    const WirePhases w = wire_of(p.launch, p.ready_text, p.move_key);
    if (!w.ok) continue;
    first.set(p.name, wire_text(w.first)), key.set(p.name, wire_text(w.after_key));
    if (p.name == "whiptail") whiptail_bytes = w.first.bytes;
  }
  t.add(first);
  const long limit = whiptail_bytes > 0 ? whiptail_bytes / 2 : 630;
  t.goal("   QUORAL's first frame", wire_text(m.first),
         "<= " + std::to_string(limit) + " B in 1 write",
         m.ok && m.first.bytes <= limit && m.first.writes == 1);
  t.add(key);
  t.goal("   QUORAL's echo of a menu key", wire_text(e.after_key), "< 20 B",
         e.ok && e.after_key.bytes < 20 && e.after_key.bytes > 0);

  e2e::Launch cls = menu.launch, scroll = menu.launch;
  cls.argv.back() = f.path("cls.ini");
  scroll.argv.back() = f.path("scroll.ini");
  const WirePhases c = wire_of(cls, "Paused", "\r");
  const WirePhases s = wire_of(scroll, "Paused", "\r");
  t.goal("2. full-screen .CLS in one attribute", wire_text(c.after_key), "< 200 B (terminfo bce)",
         c.ok && c.after_key.bytes < 200);
  t.goal("2. scroll of one line", wire_text(s.after_key), "no resend: < 200 B",
         s.ok && s.after_key.bytes < 200);
}

// The memory of a run at its first frame, each subject's runs in turn. A
// figure is the median of its runs (with the 10th to 90th percentile);
// the peak resident memory is the largest, as information.
struct MemoryFigures {
  Summary private_kb;
  long peak_kb = -1;
};

std::vector<MemoryFigures> memory_of(const std::vector<Subject>& subjects, int runs) {
  std::vector<std::vector<double>> private_kb(subjects.size());
  std::vector<MemoryFigures> out(subjects.size());
  for (int round = 0; round < runs; ++round)
    for (size_t i = 0; i < subjects.size(); ++i)
      if (const std::optional<Memory> m = memory_at_first_frame(subjects[i])) {
        private_kb[i].push_back(static_cast<double>(m->private_kb));
        out[i].peak_kb = std::max(out[i].peak_kb, m->peak_kb);
      }
  for (size_t i = 0; i < subjects.size(); ++i) out[i].private_kb = summarise(private_kb[i]);
  return out;
}

void add_memory_rows(Table& t, const std::vector<Subject>& subjects,
                     const std::vector<MemoryFigures>& found, const std::string& build,
                     const Options& o) {
  const std::string runs = std::to_string(o.memory_runs) + " runs";
  Row owned{"3. private memory at the first frame" + build + ", kB: median (p10-p90) of " + runs};
  Row peak{"3. peak RSS at the first frame" + build + ", kB: the largest of " + runs};
  for (size_t i = 0; i < subjects.size(); ++i) {
    if (found[i].private_kb.runs == 0) continue;
    owned.set(subjects[i].name, show(found[i].private_kb, 0));
    peak.set(subjects[i].name, std::to_string(found[i].peak_kb));
  }
  t.add(owned);
  t.add(peak);
}

// The package's build (the shared C library) against the peers, and, when
// it was built, the static link of QUORAL_STATIC, as information.
void memory(Table& t, const Fixtures& f, const std::vector<Subject>& peers, const Options& o) {
  std::vector<Subject> all = {quoral_menu(f), veltis_box()};
  all.insert(all.end(), peers.begin(), peers.end());
  const std::vector<MemoryFigures> found = memory_of(all, o.memory_runs);
  add_memory_rows(t, all, found, "", o);
  double least_peer = 1e18;  // the smaller of dialog's and whiptail's
  for (size_t i = 0; i < all.size(); ++i)
    if ((all[i].name == "dialog" || all[i].name == "whiptail") && found[i].private_kb.runs > 0)
      least_peer = std::min(least_peer, found[i].private_kb.median);
  const Summary &menu = found[0].private_kb, &box = found[1].private_kb;
  const bool measured = menu.runs > 0 && box.runs > 0;
  if (least_peer < 1e18)
    t.goal("   QUORAL and VELTIS, private memory",
           "QUORAL " + fixed(menu.median, 0) + ", VELTIS " + fixed(box.median, 0) + " kB",
           "< dialog and whiptail (" + fixed(least_peer, 0) + ")",
           measured && std::max(menu.median, box.median) < least_peer);
  else
    t.add(Row{"   (no goal: neither dialog nor whiptail is installed)"});
  if (o.static_bin.empty()) return;
  const std::vector<Subject> lean = {quoral_menu(f, o.static_bin), veltis_box(o.static_bin)};
  add_memory_rows(t, lean, memory_of(lean, o.memory_runs), ", static link", o);
}

void idle(Table& t, const Subject& menu, const Subject& box, const std::vector<Subject>& peers,
          const Options& o) {
  std::vector<Subject> all = {menu, box};
  all.insert(all.end(), peers.begin(), peers.end());
  const std::vector<Idle> found = idle_of(all, o.idle_seconds);
  Row row{"4. idle " + std::to_string(o.idle_seconds) + " s: CPU ms / wake-ups"};
  for (size_t i = 0; i < all.size(); ++i)
    if (found[i].wakeups >= 0)
      row.set(all[i].name, fixed(found[i].cpu_ms, 2) + " / " + std::to_string(found[i].wakeups));
  t.add(row);
  const bool quiet = found[0].wakeups == 0 && found[1].wakeups == 0;
  t.goal("   QUORAL and VELTIS", row.get("QUORAL") + ", " + row.get("VELTIS"),
         "no CPU, no wake-ups", quiet);
}

Summary esc_of(const e2e::Launch& launch, const std::string& ready, int runs) {
  std::vector<double> ms;
  for (int i = 0; i < runs; ++i)
    if (std::optional<double> t = esc_to_end_ms(launch, ready)) ms.push_back(*t);
  return summarise(ms);
}

void esc(Table& t, const Fixtures& f, const Subject& menu, const std::vector<Subject>& peers,
         const Options& o) {
  e2e::Launch pause = menu.launch;
  pause.argv.back() = f.path("esc.ini");
  const Summary q = esc_of(pause, "p", o.esc_runs);
  Row row{"5. Esc to the end, ms: median (p10-p90)"};
  row.set("QUORAL", show(q, 1));
  for (const Subject& p : peers)
    if (p.has_esc) row.set(p.name, show(esc_of(p.launch, p.ready_text, 3), 1));
  t.add(row);
  t.goal("   QUORAL's pause", fixed(q.median, 1) + " ms (p90 " + fixed(q.high, 1) + ")", "<= 30 ms",
         q.runs > 0 && q.high <= 30);
}

Summary headless_of(const std::vector<std::string>& argv, const std::string& in,
                    const std::string& out, int runs) {
  std::vector<double> ms;
  for (int i = 0; i < runs; ++i) {
    const Headless h = run_headless(argv, in, out);
    if (h.ok) ms.push_back(h.ms);
  }
  return summarise(ms);
}

void headless(Table& t, const Fixtures& f, const Options& o) {
  const std::string quoral = bin_dir() + "/QUORAL";
  const Summary q =
      headless_of({quoral, f.path("lines.ini")}, "/dev/null", f.path("lines.out"), o.headless_runs);
  const Summary a = headless_of({"awk", "{ printf \"%s\\n\", $0 }", f.path("lines.ini")},
                                "/dev/null", f.path("lines.awk"), o.headless_runs);
  t.goal(
      "6. 100,000 text lines to a file, ms",
      "QUORAL " + show(q, 1) + ", awk " + show(a, 1) + ": " + fixed(q.median / a.median, 2) + "x",
      "< 2x awk", q.runs > 0 && a.runs > 0 && q.median < 2 * a.median);

  // Each jump passes every line up to the last label, from line 1.
  const int jumps = 10000;
  f.write_label_files("labels1000", 1000, jumps);
  f.write_label_files("labels4000", 4000, jumps / 4);
  const std::string awk_search =
      "{ line[NR] = $0 } END { for (k = 0; k < " + std::to_string(jumps) +
      "; k++) for (i = 1; i <= NR; i++) if (line[i] ~ /^\\.LABEL:LAST/) break; print k }";
  const Summary l1 = headless_of({quoral, f.path("labels1000.ini")}, f.path("labels1000.keys"),
                                 f.path("labels.out"), 3);
  const Summary l4 = headless_of({quoral, f.path("labels4000.ini")}, f.path("labels4000.keys"),
                                 f.path("labels.out"), 3);
  const Summary aw = headless_of({"awk", awk_search, f.path("labels1000.ini")}, "/dev/null",
                                 f.path("labels.awk"), 3);
  t.goal("6. 1,000 labels, 10,000 jumps to the last, ms",
         "QUORAL " + show(l1, 1) + ", awk " + show(aw, 1) + ": " + fixed(l1.median / aw.median, 2) +
             "x",
         "(a ratio)", true);
  // The same lines passed (4 times the lines, a quarter of the jumps): the
  // same time when the search is linear.
  const double growth = l4.median / l1.median;
  t.goal("   4,000 labels, 2,500 jumps / the above", fixed(growth, 2), "linear: <= 1.3",
         l1.runs > 0 && l4.runs > 0 && growth <= 1.3);
}

// QUORAL-SNAP of the typical menu, from its start to its exit, against
// QUORAL's first frame of the same menu in the pty: a snapshot in CI is to
// cost no more than looking at the menu. The two go in turn, as above.
void snapshot(Table& t, const Fixtures& f, const Subject& menu, const Options& o) {
  std::vector<double> snap_ms, frame_ms;
  for (int round = 0; round <= o.runs; ++round) {
    const std::optional<double> s = spawn_to_exit_ms(
        {bin_dir() + "/QUORAL-SNAP", f.path("menu.ini")}, f.path("snap.out"), f.path("snap.err"));
    const std::optional<double> q = first_frame_ms(menu);
    if (round == 0) continue;
    if (s) snap_ms.push_back(*s);
    if (q) frame_ms.push_back(*q);
  }
  const Summary s = summarise(snap_ms), q = summarise(frame_ms);
  t.goal("7. QUORAL-SNAP of the typical menu, ms",
         "start to exit " + show(s) + ", QUORAL's first frame " + show(q),
         "no slower than the frame", s.runs > 0 && q.runs > 0 && s.median <= q.median);
}

// Loading a large command file against reading it through once: the time
// and the peak memory (ru_maxrss, which also counts the few pages of this
// suite that the fork shared) against the file's size. Then the time per
// MB of files of the same lines from 1 MB to the largest, less the time of
// a run of the .END line alone (the process's start and end), so that a
// small file's figure is its loading. Each round runs every file once, in
// turn; round 0 brings the files into the cache.
void load(Table& t, const Fixtures& f, const Options& o) {
  const std::vector<int> sizes_mb = {1, 10, 50, 200};
  f.write_file("empty.ini", ".END\r\n");
  std::vector<std::string> files;
  std::vector<double> file_mb;
  for (const int mb : sizes_mb) {
    files.push_back(f.path("large-" + std::to_string(mb) + ".ini"));
    f.write_large_file("large-" + std::to_string(mb) + ".ini", static_cast<size_t>(mb) << 20);
    file_mb.push_back(static_cast<double>(std::filesystem::file_size(files.back())) / (1 << 20));
  }
  const std::string& largest = files.back();
  const std::string quoral = bin_dir() + "/QUORAL";
  std::vector<std::vector<double>> quoral_ms(files.size());
  std::vector<double> empty_ms, wc_ms;
  long largest_kb = 0;
  for (int round = 0; round <= o.load_runs; ++round) {
    const Headless e = run_headless({quoral, f.path("empty.ini")}, "/dev/null", "/dev/null");
    const Headless w = run_headless({"wc", "-l", largest}, "/dev/null", "/dev/null");
    std::vector<Headless> q;
    for (const std::string& file : files)
      q.push_back(run_headless({quoral, file}, "/dev/null", "/dev/null"));
    if (round == 0 || !e.ok || !w.ok ||
        !std::all_of(q.begin(), q.end(), [](const Headless& h) { return h.ok; }))
      continue;
    empty_ms.push_back(e.ms), wc_ms.push_back(w.ms);
    for (size_t i = 0; i < files.size(); ++i) quoral_ms[i].push_back(q[i].ms);
    largest_kb = std::max(largest_kb, q.back().max_rss);
  }
  for (const int mb : sizes_mb) f.remove("large-" + std::to_string(mb) + ".ini");

  const Summary q = summarise(quoral_ms.back()), w = summarise(wc_ms), e = summarise(empty_ms);
  const bool measured = q.runs > 0;
  const double ratio = q.median / w.median, memory = largest_kb / 1024.0 / file_mb.back();
  t.goal("8. loading a " + fixed(file_mb.back(), 0) + " MB command file, ms",
         "QUORAL " + show(q, 1) + ", wc -l " + show(w, 1) + ": " + fixed(ratio, 2) + "x",
         "<= 2.5x wc -l", measured && ratio <= 2.5);
  t.goal("   peak memory / the file's size",
         fixed(largest_kb / 1024.0, 0) + " MB: " + fixed(memory, 2) + "x", "<= 1.5x",
         measured && memory <= 1.5);

  std::string per_mb;
  double least = 1e18, most = 0;
  for (size_t i = 0; i < files.size(); ++i) {
    const double ms = (summarise(quoral_ms[i]).median - e.median) / file_mb[i];
    least = std::min(least, ms), most = std::max(most, ms);
    per_mb += (i ? ", " : "") + std::to_string(sizes_mb[i]) + " MB " + fixed(ms, 3);
  }
  t.goal("   load time per MB, ms (less the .END alone: " + fixed(e.median, 2) + ")", per_mb,
         "linear: largest <= 1.5x smallest", measured && least > 0 && most <= 1.5 * least);
}

// Output that never waits: 100,000 text lines from a command file, against
// cat writing the same lines to the same pseudo-terminal, and the frames a
// second that reach it while they come (one every 30 ms at most). Three
// frames come whatever the rate: the first, the last, and the cursor shown
// again as the terminal is given back; the rate counts the others.
void stream(Table& t, const Fixtures& f, const Options& o) {
  constexpr int kLines = 100000;
  std::string lines, text;
  for (int i = 1; i <= kLines; ++i) text += "text line " + std::to_string(i) + " of the stream\r\n";
  lines = text + ".GOTO:NOWHERE\r\n";  // ends where it stands, the screen not cleared
  f.write_file("stream.ini", lines);
  f.write_file("stream.txt", text);
  std::vector<double> quoral_ms, cat_ms;
  double fps = 0;
  for (int round = 0; round < o.stream_runs; ++round) {
    const Stream q = stream_to_end({.argv = {bin_dir() + "/QUORAL", f.path("stream.ini")}});
    const Stream c = stream_to_end({.argv = {"cat", f.path("stream.txt")}});
    if (!q.ok || !c.ok) continue;
    quoral_ms.push_back(q.ms), cat_ms.push_back(c.ms);
    fps = std::max(fps, static_cast<double>(std::max(q.frames - 3, 0L)) * 1000.0 / q.ms);
  }
  f.remove("stream.ini");
  f.remove("stream.txt");
  const Summary q = summarise(quoral_ms), c = summarise(cat_ms);
  const double ratio = q.median / c.median;
  t.goal("9. 100,000 text lines to the terminal, ms",
         "QUORAL " + show(q, 0) + ", cat " + show(c, 0) + ": " + fixed(ratio, 2) + "x", "<= 2x cat",
         q.runs > 0 && c.runs > 0 && ratio <= 2);
  t.goal("   frames a second while they come", fixed(fps, 1), "<= 33.3 (one per 30 ms)",
         q.runs > 0 && fps <= 1000.0 / 30 + 0.5);
}

// Loading is most of such a run: the file ends at its first line. The UTF-8
// file is converted before it is cut. The runs alternate, so that the
// machine's load falls on both alike.
void utf8_loading(Table& t, const Fixtures& f, const Options& o) {
  const std::string quoral = bin_dir() + "/QUORAL";
  std::vector<double> bytes_ms, utf8_ms;
  for (int i = 0; i < 3 * o.headless_runs; ++i) {
    const Headless b =
        run_headless({quoral, f.path("load-bytes.ini")}, "/dev/null", f.path("load.out"));
    const Headless u =
        run_headless({quoral, f.path("load-utf8.ini")}, "/dev/null", f.path("load.out"));
    if (b.ok && u.ok) bytes_ms.push_back(b.ms), utf8_ms.push_back(u.ms);
  }
  const Summary lb = summarise(bytes_ms), lu = summarise(utf8_ms);
  const double cost = lu.median / lb.median;
  t.goal("10. loading 100,000 lines, UTF-8 / code page 437, ms",
         "UTF-8 " + show(lu, 1) + ", bytes " + show(lb, 1) + ": " + fixed(cost, 2) + "x", "<= 2.5x",
         lb.runs > 0 && lu.runs > 0 && cost <= 2.5);
}

// Over a link of 50 ms each way, as a remote login to a distant machine: a
// program that waits for an answer of the terminal before it draws pays a
// whole round trip more than one that never asks. The runs go round the
// subjects in turn. The menu after a child pays the link's two ways (the
// key there, the frame back) and the child itself, and no round trip of its
// own.
void link(Table& t, const Fixtures& f, const Subject& menu, const Subject& box,
          const std::vector<Subject>& peers, const Options& o) {
  constexpr int kDelayMs = 50;
  // A menu drawn after a clear, placed by position: nothing in it depends
  // on where the shell's cursor stood. (The typical menu's text line after
  // its clear stands below that cursor, as on the PC, so it waits.)
  f.write_file("cleared.ini",
               ".CLS\r\n.MENU BORDER SHADOW CENTER (*12:QUIT,QUIT*)\r\n"
               "1  Show the notice\r\n2  Quit\r\n.END\r\n.LABEL:QUIT\r\n.END\r\n");
  Subject cleared = menu;
  cleared.launch.argv.back() = f.path("cleared.ini");
  cleared.ready_text = "2  Quit";
  std::vector<Subject> all = {cleared, box};
  for (const Subject& p : peers)
    if (p.name == "dialog" || p.name == "whiptail") all.push_back(p);
  std::vector<std::vector<double>> ms(all.size());
  std::vector<double> after_child, child;
  for (int round = 0; round <= o.link_runs; ++round) {
    for (size_t i = 0; i < all.size(); ++i)
      if (std::optional<double> m = first_screen_over_link_ms(all[i], kDelayMs); m && round > 0)
        ms[i].push_back(*m);
    const std::optional<double> a = menu_after_child_over_link_ms(f, kDelayMs);
    const std::optional<double> c =
        spawn_to_exit_ms({"/bin/sh", "-c", "true"}, "/dev/null", "/dev/null");
    if (a && c && round > 0) after_child.push_back(*a), child.push_back(*c);
  }
  Row row{"11. first screen over a 50 ms link, ms: median (p10-p90); QUORAL: a cleared menu"};
  double fastest_peer = 1e9;
  for (size_t i = 0; i < all.size(); ++i) {
    const Summary s = summarise(ms[i]);
    row.set(all[i].name, show(s, 1));
    if (i >= 2 && s.runs > 0) fastest_peer = std::min(fastest_peer, s.median);
  }
  t.add(row);
  const Summary q = summarise(ms[0]), v = summarise(ms[1]);
  const double most = 1.2 * fastest_peer;
  t.goal("   QUORAL and VELTIS", fixed(q.median, 1) + ", " + fixed(v.median, 1) + " ms",
         "<= 1.2x the faster peer (" + fixed(most, 1) + ")",
         fastest_peer < 1e9 && q.runs > 0 && v.runs > 0 && q.median <= most && v.median <= most);
  const Summary a = summarise(after_child), c = summarise(child);
  const double limit = 2 * kDelayMs + c.median + 10;
  t.goal("12. the menu after a .SHELL child, over the link, ms",
         show(a, 1) + " (the child alone " + fixed(c.median, 1) + ")",
         "<= 2 x 50 + the child + 10 (" + fixed(limit, 1) + ")", a.runs > 0 && a.median <= limit);
}

Options parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) o.runs = std::atoi(argv[++i]);
    if (std::strcmp(argv[i], "--quick") == 0)
      o.runs = 5, o.esc_runs = 5, o.idle_seconds = 2, o.stream_runs = 1, o.link_runs = 3;
    if (std::strcmp(argv[i], "--strict") == 0) o.strict = true;
    if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc) o.only = argv[++i];
    if (std::strcmp(argv[i], "--static-bin") == 0 && i + 1 < argc) o.static_bin = argv[++i];
  }
  return o;
}

}  // namespace
}  // namespace bench

int main(int argc, char** argv) {
  using namespace bench;
  const Options o = parse(argc, argv);
  Fixtures f;
  const Subject menu = quoral_menu(f), box = veltis_box(), base = baseline_shell();
  const std::vector<Subject> others = peers(f);
  std::vector<std::string> columns = {"QUORAL", "VELTIS", "baseline"};
  for (const Subject& p : others) columns.push_back(p.name);
  Table t(columns);
  if (o.wants("frames")) first_frames(t, menu, box, base, others, o);
  if (o.wants("wire")) wire(t, f, menu, box, base, others);
  if (o.wants("memory")) memory(t, f, others, o);
  if (o.wants("idle")) idle(t, menu, box, others, o);
  if (o.wants("esc")) esc(t, f, menu, others, o);
  if (o.wants("headless")) headless(t, f, o);
  if (o.wants("snapshot")) snapshot(t, f, menu, o);
  if (o.wants("load")) load(t, f, o);
  if (o.wants("stream")) stream(t, f, o);
  if (o.wants("utf8")) utf8_loading(t, f, o);
  if (o.wants("link")) link(t, f, menu, box, others, o);
  t.print(stdout);
  std::printf("%s\n", t.all_met() ? "Every goal met." : "Some goals missed (FAIL above).");
  return o.strict && !t.all_met() ? 1 : 0;
}
