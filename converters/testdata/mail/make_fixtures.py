#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# The Python-written mail fixtures (see make_fixtures.sh): quoted-printable and base64
# bodies, an HTML-only message in ISO-8859-1, a message with an attached text document
# and an mbox of two messages.
import mailbox
import os
from email import policy
from email.message import EmailMessage

def source(name):
    with open(os.path.join("sources", name + ".txt"), encoding="utf-8") as f:
        lines = f.read().split("\n")
    return lines[0], "\n".join(lines[2:])

def message(name, sender):
    subject, body = source(name)
    m = EmailMessage(policy=policy.SMTP)
    m["Subject"] = subject
    m["From"] = sender
    m["To"] = "team@example.org"
    m["Date"] = "Tue, 02 Jul 2024 10:15:00 +0200"
    return m, body

def html(body):
    paragraphs = body.strip().split("\n\n")
    return "<html><head><title>Rundschreiben</title><style>p{margin:0}</style></head><body>" + \
        "".join("<p>" + p.replace("&", "&amp;").replace("\n", "<br>\n") + "</p>\n" for p in paragraphs) + \
        "</body></html>\n"

def write(filename, m):
    with open(filename, "wb") as f:
        f.write(m.as_bytes())

german_sender = "Jürgen Weiß <juergen@example.org>"
english_sender = "Margaret Hill <margaret@example.org>"

m, body = message("german", german_sender)
m.set_content(body, cte="quoted-printable")
write("python-german-qp.eml", m)

m, body = message("english", english_sender)
m.set_content(body, cte="base64")
m.add_alternative(html(body), subtype="html", cte="base64")
m.set_boundary("alternative-boundary-1")
write("python-english-base64.eml", m)

m, body = message("german", german_sender)
m.set_content(html(body), subtype="html", charset="iso-8859-1", cte="quoted-printable")
write("python-german-html-latin1.eml", m)

m, body = message("english", english_sender)
m.set_content(body, cte="quoted-printable")
_, attached = source("german")
m.add_attachment(attached.encode("utf-8"), maintype="text", subtype="plain",
                 filename="Einladung Garten.txt")
m.set_boundary("mixed-boundary-1")
write("python-attachment.eml", m)

if os.path.exists("python.mbox"):
    os.remove("python.mbox")
box = mailbox.mbox("python.mbox")
for name, sender in (("german", german_sender), ("english", english_sender)):
    m, body = message(name, sender)
    m.set_content(body, cte="8bit")
    box.add(m)
box.close()
