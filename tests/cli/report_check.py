"""Reads an HTML report with Python's html.parser and checks what a browser relies on.

usage: report_check.py REPORT PEOPLE FAMILIES

Every element that is not void is closed in order, the content-security policy comes before any
content, nothing is loaded (links stay inside the page, images are data URLs), no script or event
handler attribute exists, the people table has PEOPLE rows with distinct ids, the family table
FAMILIES rows, and every link inside the page leads to a row. Prints what is wrong and exits 1.
"""
import sys
from html.parser import HTMLParser

VOID = {"meta", "br", "img", "input", "link", "hr", "area", "base", "col", "embed", "source", "track", "wbr"}
POLICY = "default-src 'none'; img-src data:; style-src 'unsafe-inline'"


class Report(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.problems = []
        self.stack = []
        self.policy_seen = False
        self.body_seen = False
        self.tables = []  # rows per table, in order
        self.row_ids = []
        self.links = []
        self.headings = []
        self.in_h2 = False

    def problem(self, text):
        self.problems.append(f"{self.getpos()}: {text}")

    def check_attributes(self, tag, attrs):
        for name, value in attrs:
            if name.startswith("on"):
                self.problem(f"event handler {name} on {tag}")
            if name in ("href", "xlink:href", "src") and value is not None:
                if tag == "a" and value.startswith("#"):
                    self.links.append(value[1:])
                elif tag == "image" and value.startswith("data:"):
                    pass
                else:
                    self.problem(f"{tag} {name}={value[:60]!r} would load something")

    def handle_starttag(self, tag, attrs):
        self.check_attributes(tag, attrs)
        attributes = dict(attrs)
        if tag == "script":
            self.problem("a script element")
        if tag == "meta" and attributes.get("http-equiv") == "Content-Security-Policy":
            if self.body_seen or attributes.get("content") != POLICY:
                self.problem(f"policy {attributes.get('content')!r} late or wrong")
            self.policy_seen = True
        if tag == "body":
            self.body_seen = True
            if not self.policy_seen:
                self.problem("no content-security policy before the body")
        if tag == "table":
            self.tables.append(0)
        if tag == "tr" and "tbody" in self.stack:
            self.tables[-1] += 1
            if len(self.tables) == 1:
                self.row_ids.append(attributes.get("id"))
        if tag == "h2":
            self.in_h2 = True
            self.headings.append("")
        if tag not in VOID:
            self.stack.append(tag)

    def handle_startendtag(self, tag, attrs):
        self.check_attributes(tag, attrs)
        if tag == "script":
            self.problem("a script element")

    def handle_endtag(self, tag):
        if tag in VOID:
            self.problem(f"end tag of the void element {tag}")
            return
        if not self.stack or self.stack[-1] != tag:
            self.problem(f"</{tag}> closes {self.stack[-1] if self.stack else 'nothing'}")
            return
        self.stack.pop()
        if tag == "h2":
            self.in_h2 = False

    def handle_data(self, data):
        if self.in_h2:
            self.headings[-1] += data


def main():
    path, people, families = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    with open(path, encoding="utf-8") as f:
        text = f.read()
    report = Report()
    report.feed(text)
    report.close()
    if report.stack:
        report.problem(f"still open at the end: {report.stack}")
    if len(report.tables) < 2:
        report.problem(f"{len(report.tables)} tables")
    else:
        if report.tables[0] != people:
            report.problem(f"{report.tables[0]} people rows, the document has {people} people")
        if report.tables[1] != families:
            report.problem(f"{report.tables[1]} family rows, the document has {families} families")
    ids = [i for i in report.row_ids if i is not None]
    if len(ids) != len(report.row_ids) or len(set(ids)) != len(ids):
        report.problem("people rows without an id or with repeated ids")
    for heading in ("Individuals", "Families"):
        if heading not in report.headings:
            report.problem(f"no heading {heading!r} among {report.headings[-3:]}")
    missing = sorted(set(report.links) - set(ids))
    if missing:
        report.problem(f"links to no row: {missing[:5]}")
    for problem in report.problems[:20]:
        print(f"{path}: {problem}")
    return 1 if report.problems else 0


if __name__ == "__main__":
    sys.exit(main())
