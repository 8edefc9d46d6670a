<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="de">
<context>
    <name>readerlink</name>
    <message>
        <source>Zum Lesen der Tessaly Dokumentationen benötigen Sie einen PDF-Reader.

Falls Sie noch keinen PDF-Reader installiert haben, so können Sie über folgenden Link den Download des Adobe Acrobat Reader starten.</source>
        <translation>To read the Tessaly documentation you need a PDF reader.

If you have not installed a PDF reader yet, you can start the download of the Adobe Acrobat Reader through the following link.</translation>
    </message>
    <message>
        <source>Beenden</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>Download starten</source>
        <translation>Start download</translation>
    </message>
</context>
</TS>
