# The Windows program gives the results of the Linux one: runs quoravel.exe under Wine and the
# native quoravel on the same samples (info, senders, check, convert and every split mode) and
# compares what they print (line ends aside) and, through the independent readers
# (pst_oracle_compare.py: pypff, pffexport, readpst), every file they write. Prints each
# difference; exits 1 when there is any.
# Usage: same_results.py LINUX_QUORAVEL WINDOWS_QUORAVEL_EXE SAMPLES_DIR WORK_DIR
# (Wine's environment, WINEPREFIX and WINEDEBUG, comes from the caller.)
import os
import shutil
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ORACLE = os.path.join(HERE, "..", "cli", "pst_oracle_compare.py")
PASSWORDS = {"aspose-passwordprotectedPST.pst": "Password1"}
SAMPLES = ["aspose-PersonalStorageFile.pst", "aspose-passwordprotectedPST.pst", "aspose-source.pst",
           "javalibpst-dist-list.pst", "outlookpstrs-Empty.pst", "pstsdk-sample1.pst",
           "pstsdk-submessage.pst", "pstsdk-test_ansi.pst", "pstsdk-test_unicode.pst"]
CHECKED = SAMPLES + ["aspose-bad-header-crc.pst"]
CONVERTED = SAMPLES + ["pstextractor-outlookcom-pdf.ost"]
SPLIT = ["aspose-source.pst", "pstsdk-test_ansi.pst", "aspose-passwordprotectedPST.pst"]
MODES = {
    "size": ["--size", "5", "--unit", "MB"],
    "date": ["--range", "1990-01-01 00:00:00..2008-12-31 23:59:59",
             "--range", "2009-01-01 00:00:00..2030-12-31 23:59:59"],
    "sender": None,  # the first two senders the source lists
    "single": [], "separate": [], "year": [], "month": [],
}


class Programs:
    def __init__(self, linux, windows, work):
        self.linux, self.windows, self.work = linux, windows, work
        self.problems = []
        self.compared_files = 0

    def run(self, on_windows, args):
        command = (["wine", self.windows] if on_windows else [self.linux]) + args
        done = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, stdin=subprocess.DEVNULL)
        return done.returncode, done.stdout.replace(b"\r\n", b"\n").decode("utf-8", "replace")

    def both(self, what, args, compare_output=True):
        linux = self.run(False, args)
        windows = self.run(True, args)
        if linux[0] != windows[0]:
            self.problems.append("%s: exit %d on Linux, %d under Wine" % (what, linux[0], windows[0]))
        elif compare_output and linux[1] != windows[1]:
            self.problems.append("%s: the output differs:\n--- Linux\n%s--- Wine\n%s" % (what, linux[1], windows[1]))
        return linux, windows

    def same_files(self, what, linux_file, windows_file):
        self.compared_files += 1
        work = os.path.join(self.work, "oracle")
        shutil.rmtree(work, ignore_errors=True)
        os.makedirs(work)
        done = subprocess.run(["/usr/bin/python3", ORACLE, linux_file, windows_file, work],
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        if done.returncode != 0:
            self.problems.append("%s: the readers see the files differ:\n%s" % (what, done.stdout.decode()[-2000:]))


def password_args(sample, work):
    if sample not in PASSWORDS:
        return []
    path = os.path.join(work, "password")
    with open(path, "w") as f:
        f.write(PASSWORDS[sample] + "\n")
    return ["--password-file", path]


def files_below(folder):
    found = {}
    for parent, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(parent, name)
            found[os.path.relpath(path, folder)] = path
    return found


def below_output_folder(dest):
    return {relative.split(os.sep, 1)[-1]: path for relative, path in files_below(dest).items()}


def fresh(path):
    shutil.rmtree(path, ignore_errors=True)
    os.makedirs(path)
    return path


def compare_split(programs, sample, mode, source, secret):
    args = MODES[mode]
    if args is None:
        _, listed = programs.run(False, ["senders", source] + secret)
        addresses = [line.split("\t")[1] for line in listed.splitlines() if "\t" in line][:2]
        args = [a for address in addresses for a in ("--sender", address)]
    outputs = {}
    for on_windows in (False, True):
        dest = fresh(os.path.join(programs.work, "split-" + ("windows" if on_windows else "linux")))
        code, printed = programs.run(on_windows, ["split", source, "--dest", dest, "--mode", mode] + secret + args)
        outputs[on_windows] = (code, printed, dest)
    what = "split %s --mode %s" % (sample, mode)
    (lcode, lprinted, ldest), (wcode, wprinted, wdest) = outputs[False], outputs[True]
    if lcode != wcode:
        programs.problems.append("%s: exit %d on Linux, %d under Wine" % (what, lcode, wcode))
    # The output folders are named by the second each run started in: compare what lies below.
    lfiles, wfiles = below_output_folder(ldest), below_output_folder(wdest)
    if sorted(lfiles) != sorted(wfiles):
        programs.problems.append("%s: Linux wrote %s, Wine %s" % (what, sorted(lfiles), sorted(wfiles)))
        return
    if len(lprinted.splitlines()) != len(wprinted.splitlines()):
        programs.problems.append("%s: Linux printed %d lines, Wine %d" % (what, len(lprinted.splitlines()),
                                                                         len(wprinted.splitlines())))
    for name in sorted(lfiles):
        programs.same_files("%s: %s" % (what, name), lfiles[name], wfiles[name])


def main():
    linux, windows, samples, work = (os.path.abspath(a) for a in sys.argv[1:5])
    programs = Programs(linux, windows, fresh(work))
    started = time.time()
    for sample in SAMPLES:
        source, secret = os.path.join(samples, sample), password_args(sample, work)
        programs.both("info " + sample, ["info", source] + secret)
        programs.both("senders " + sample, ["senders", source] + secret)
    for sample in CHECKED:
        source, secret = os.path.join(samples, sample), password_args(sample, work)
        programs.both("check " + sample, ["check", source] + secret)
    for sample in CONVERTED:
        source, secret = os.path.join(samples, sample), password_args(sample, work)
        targets = [os.path.join(fresh(os.path.join(work, side)), "converted.pst") for side in ("linux", "windows")]
        codes = [programs.run(on_windows, ["convert", source, target] + secret)[0]
                 for on_windows, target in ((False, targets[0]), (True, targets[1]))]
        written = [os.path.exists(target) for target in targets]
        if codes[0] != codes[1] or written[0] != written[1]:
            programs.problems.append("convert %s: Linux exit %d, %s; Wine exit %d, %s" % (
                sample, codes[0], "a file" if written[0] else "no file", codes[1], "a file" if written[1] else "no file"))
        elif written[0]:
            programs.same_files("convert " + sample, targets[0], targets[1])
    for sample in SPLIT:
        source, secret = os.path.join(samples, sample), password_args(sample, work)
        for mode in MODES:
            compare_split(programs, sample, mode, source, secret)
    for problem in programs.problems:
        print(problem)
    print("%d files compared through the readers, %d differences, %.0f s" %
          (programs.compared_files, len(programs.problems), time.time() - started))
    return 1 if programs.problems else 0


if __name__ == "__main__":
    sys.exit(main())
