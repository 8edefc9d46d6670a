<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="de">
<context>
    <name>Kinfold</name>
    <message>
        <source>&amp;Ordner indizieren…</source>
        <translation>&amp;Index a folder…</translation>
    </message>
    <message>
        <source>Ähnliche Dokumente &amp;finden…</source>
        <translation>&amp;Find similar documents…</translation>
    </message>
    <message>
        <source>Wählen Sie einen Ordner, um seine DB zu erstellen, oder ein Dokument, um in einer DB ähnliche Dokumente zu finden.

Sie können den Ordner oder das Dokument auch auf dieses Fenster ziehen.</source>
        <translation>Choose a folder to build its DB, or a document to find similar documents in a DB.

You can also drag the folder or the document onto this window.</translation>
    </message>
    <message>
        <source>Keine ähnlichen Dokumente gefunden.</source>
        <translation>No similar documents found.</translation>
    </message>
    <message>
        <source>Keine Datenbank angelegt!

Bitte legen Sie zuerst mit "Tessaly KinIndex" eine Datenbank an
Tessaly KinIndex wird im Dateimanager über das Kontextmenü (rechte Maustaste) zu einem Verzeichnis mit den zu erfassenden Dokumenten aufgerufen, oder in diesem Fenster mit "Ordner indizieren…".

Danach können Sie wiederum aus dem Kontextmenü des Dateimanagers zu einem Dokument den Tessaly Kinfold aufrufen.</source>
        <translation>No database created!

Please first create a database with "Tessaly KinIndex".
Tessaly KinIndex is started in the file manager from the context menu (right mouse button) of a folder holding the documents to index, or in this window with "Index a folder…".

Afterwards you can start Tessaly Kinfold from the file manager's context menu of a document.</translation>
    </message>
    <message>
        <source>Keine Datenbank angelegt!

Bitte legen Sie zuerst mit "Tessaly Kin Index" eine Datenbank an
Tessaly Kin Index wird aus dem Windows Explorer über das Kontextmenü (rechte Maustaste) zu einem Verzeichnis mit den zu erfassenden Dokumenten aufgerufen.

Danach können Sie wiederum aus dem Kontextmenü des Windows Explorers zu einem Dokument den Tessaly Kinfold aufrufen.</source>
        <translation>No database created!

Please first create a database with "Tessaly Kin Index".
Tessaly Kin Index is started from the Windows Explorer's context menu (right mouse button) of a folder holding the documents to index.

Afterwards you can start Tessaly Kinfold from the Windows Explorer's context menu of a document.</translation>
    </message>
    <message>
        <source>sie kann nicht gelesen werden</source>
        <translation>it cannot be read</translation>
    </message>
    <message>
        <source>sie ist kein ISO-8859-1-Text</source>
        <translation>it is not ISO-8859-1 text</translation>
    </message>
    <message>
        <source>sie ist unvollständig</source>
        <translation>it is incomplete</translation>
    </message>
    <message>
        <source>ihr Aufbau ist beschädigt</source>
        <translation>its structure is damaged</translation>
    </message>
    <message>
        <source>ein Eintrag ist beschädigt</source>
        <translation>an entry is damaged</translation>
    </message>
    <message>
        <source>Die DB-Liste %1 ist beschädigt: %2 (%3).

%4 Einträge konnten gelesen werden. Bei der nächsten Änderung wird die beschädigte Datei daneben aufbewahrt.</source>
        <translation>The DB list %1 is damaged: %2 (%3).

%4 entries could be read. At the next change the damaged file is kept beside it.</translation>
    </message>
    <message>
        <source>Die beschädigte DB-Liste wurde als %1 aufbewahrt.</source>
        <translation>The damaged DB list was kept as %1.</translation>
    </message>
    <message>
        <source>&amp;Beenden</source>
        <translation>&amp;Quit</translation>
    </message>
    <message>
        <source>DB &amp;löschen</source>
        <translation>&amp;Delete DB</translation>
    </message>
    <message>
        <source>DB &amp;aktualisieren</source>
        <translation>&amp;Update DB</translation>
    </message>
    <message>
        <source>DB erstellen</source>
        <translation>Build DB</translation>
    </message>
    <message>
        <source>Die DB-Liste konnte nicht geändert werden:
%1</source>
        <translation>The DB list could not be changed:
%1</translation>
    </message>
    <message>
        <source>Die DB wird gerade erstellt und kann erst danach gelöscht werden.</source>
        <translation>The DB is being built and can only be deleted afterwards.</translation>
    </message>
    <message>
        <source>Die DB wird gerade von einem anderen Programm erstellt. Bitte versuchen Sie es später noch einmal.</source>
        <translation>The DB is being built by another program. Please try again later.</translation>
    </message>
    <message>
        <source>Der Ordner für temporäre Dateien kann nicht angelegt werden. Die DB wurde nicht erstellt.</source>
        <translation>The folder for temporary files cannot be created. The DB was not built.</translation>
    </message>
    <message>
        <source>Aufruf: Kinfold [-x&lt;Pfad&gt;] [-t&lt;Installationsordner&gt;]
        Kinfold --pick-folder | --pick-document
        Kinfold --help | --version

Tessaly Kinfold zeigt die DBs und die zu einem Dokument ähnlichen Dokumente.

  -x&lt;Pfad&gt;          ein Ordner: seine DB erstellen; ein Dokument: ähnliche
                    Dokumente finden
  -t&lt;Ordner&gt;        der Installationsordner (sonst der, den die anderen
                    Tessaly-Programme finden)
  --pick-folder     zuerst einen Ordner wählen, dann wie -x&lt;Ordner&gt;
  --pick-document   zuerst ein Dokument wählen, dann wie -x&lt;Dokument&gt;
  --help            diese Hilfe zeigen
  --version         die Version zeigen

Ohne -x lässt sich im Fenster ein Ordner oder ein Dokument wählen oder auf das
Fenster ziehen.
</source>
        <translation>Usage: Kinfold [-x&lt;path&gt;] [-t&lt;install folder&gt;]
       Kinfold --pick-folder | --pick-document
       Kinfold --help | --version

Tessaly Kinfold shows the DBs and the documents similar to a document.

  -x&lt;path&gt;          a folder: build its DB; a document: find similar
                    documents
  -t&lt;folder&gt;        the install folder (else the one the other Tessaly
                    programs find)
  --pick-folder     choose a folder first, then as -x&lt;folder&gt;
  --pick-document   choose a document first, then as -x&lt;document&gt;
  --help            show this help
  --version         show the version

Without -x the window lets you choose a folder or a document, or drag one
onto it.
</translation>
    </message>
    <message>
        <source>DB erstellt.

%1 Dokumente aufgenommen, davon %2 unverändert übernommen; %3 übersprungen.</source>
        <translation>DB built.

%1 documents indexed, %2 of them taken over unchanged; %3 skipped.</translation>
    </message>
    <message>
        <source>Ordner</source>
        <translation>Directory</translation>
    </message>
    <message>
        <source>Datum</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>[Zusammenfassung]</source>
        <translation>[Summary]</translation>
    </message>
    <message>
        <source>[Datei]</source>
        <translation>[File]</translation>
    </message>
    <message>
        <source>[Ordner]</source>
        <translation>[Directory]</translation>
    </message>
    <message>
        <source>Dokumente</source>
        <translation>Documents</translation>
    </message>
    <message>
        <source>&amp;Ja</source>
        <translation>&amp;Yes</translation>
    </message>
    <message>
        <source>&amp;Nein</source>
        <translation>&amp;No</translation>
    </message>
    <message>
        <source>Die DB %1 (%2) aus der DB-Liste entfernen?

Die Dokumente und die Indexdateien bleiben erhalten.</source>
        <translation>Remove the DB %1 (%2) from the DB list?

The documents and the index files are kept.</translation>
    </message>
    <message>
        <source>Tessaly - Kinfold: Die Erstellung der DB wird abgebrochen…</source>
        <translation>Tessaly - Kinfold: stopping the build of the DB…</translation>
    </message>
    <message>
        <source>Das Dokument %1 existiert nicht.</source>
        <translation>The document %1 does not exist.</translation>
    </message>
    <message>
        <source>%1 ist keine Datei, die gelesen werden kann.</source>
        <translation>%1 is not a file that can be read.</translation>
    </message>
    <message>
        <source>Dokumente vom Typ des Dokuments %1 werden nicht gelesen. Gelesen werden: %2</source>
        <translation>Documents of the type of %1 are not read. The types read are: %2</translation>
    </message>
    <message>
        <source>Das Dokument %1 kann nicht verglichen werden: %2.</source>
        <translation>The document %1 cannot be compared: %2.</translation>
    </message>
    <message>
        <source>Der Ordner %2 der DB %1 existiert nicht mehr. Sie können die DB mit "DB löschen" aus der Liste entfernen.</source>
        <translation>The folder %2 of the DB %1 no longer exists. You can remove the DB from the list with "Delete DB".</translation>
    </message>
    <message>
        <source>Die DB %1 ist noch nicht erstellt: In %2 liegt kein Index.</source>
        <translation>The DB %1 has not been built yet: there is no index in %2.</translation>
    </message>
    <message>
        <source>Die Ergebnisdatei %1 konnte nicht geschrieben werden.</source>
        <translation>The result file %1 could not be written.</translation>
    </message>
    <message>
        <source>Die DB kann nicht durchsucht werden:

%1

Bitte erstellen Sie die DB neu.</source>
        <translation>The DB cannot be searched:

%1

Please build the DB again.</translation>
    </message>
</context>
</TS>
