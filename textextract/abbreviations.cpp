// SPDX-License-Identifier: GPL-3.0-or-later
// The abbreviation list (German, English, French and Italian) and its bisection search.
#include <cstring>

#include "textextract/sentences.h"

namespace tessaly {

namespace {

// Lower-case, each ending in ".", in ascending byte order with three known exceptions
// kept as stored: "dd&shpg." and "shpg." stand between "cwt." and "dec." ("shpg." is in
// its sorted place too), and "nt." and "obb." are listed twice. The bisection below still
// finds every entry. Bytes 128-255 are ISO-8859-1.
constexpr const char* kAbbreviations[] = {
    "&a.", "abb.", "abf.", "abg.", "abh.", "abk.", "abs.", "abw.", "abz.", "acc.",
    "acct.", "adir.", "adj.", "adm.", "adr.", "adv.", "advt.", "aff.", "afr.", "ag.",
    "aggr.", "ago.", "ahg.", "akad.", "akk.", "ala.", "alas.", "alg.", "allg.", "alph.",
    "altgr.", "amp.", "amtl.", "amtsbl.", "anat.", "anerk.", "anf.", "anfr.", "ang.",
    "angekl.", "angel.", "angest.", "angew.", "ank.", "anl.", "anm.", "ann.", "anon.",
    "anord.", "anp.", "anr.", "ans.", "ansch.", "anschl.", "anschr.", "anspr.", "ant.",
    "antiq.", "antr.", "antw.", "anw.", "anz.", "apart.", "app.", "appt.", "apr.",
    "aq.", "arbf.", "arbg.", "arbn.", "arch.", "ariz.", "ark.", "arr.", "art.", "asc.",
    "asp.", "ass.", "assist.", "asst.", "astrol.", "astron.", "asym.", "at.", "atl.",
    "atm.", "attr.", "aufb.", "aufbew.", "aufg.", "aufkl.", "aufl.", "aug.", "ausg.",
    "ausschl.", "av.", "avv.", "bd.", "bes.", "betr.", "bez.", "bgbl.", "bhf.", "bl.",
    "br.", "bros.", "brosch.", "btdrucks.", "bull.", "bzw.", "ca.", "cal.", "calif.",
    "can.", "cav.", "cf.", "cfr.", "cge.", "ch.", "chap.", "chb.", "chr.", "circ.",
    "cit.", "cl.", "co.", "col.", "colo.", "comm.", "conft.", "conn.", "corp.",
    "court.", "ct.", "cu.", "cwt.", "dd&shpg.", "shpg.", "dec.", "del.", "dent.",
    "dep.", "dept.", "desgl.", "dgl.", "dic.", "dip.", "dipl.", "dir.", "disc.", "div.",
    "doc.", "dom.", "dott.", "doz.", "dr.", "dt.", "dto.", "dtsch.", "dtz.", "dtzd.",
    "dz.", "d\xe9pt.", "ecc.", "ed.", "egr.", "ehem.", "eig.", "eigtl.", "einl.",
    "einschl.", "entspr.", "erg.", "esp.", "est.", "etc.", "ev.", "evtl.", "ex.",
    "excl.", "exkl.", "expl.", "ext.", "exz.", "fa.", "fatt.", "feb.", "fed.", "ferr.",
    "ff.", "fgt.", "fig.", "fl.", "fla.", "foll.", "forts.", "fr.", "frcs.", "frdl.",
    "frhr.", "fri.", "frl.", "frt.", "frz.", "ft.", "fwd.", "ga.", "gal.", "gbf.",
    "geb.", "gebr.", "gegr.", "geh.", "gek.", "gem.", "gen.", "ges.", "gesch.",
    "geschw.", "gest.", "gew.", "gez.", "gg.", "ggf.", "giov.", "giu.", "gl.", "gov.",
    "gr.", "hbf.", "hd.", "hg.", "hl.", "hon.", "hr.", "hrn.", "hrsg.", "hs.", "ia.",
    "ib.", "ibid.", "id.", "ill.", "in.", "inc.", "incl.", "ind.", "ing.", "inh.",
    "inkl.", "ins.", "inst.", "int.", "ir.", "jan.", "jb.", "jg.", "jh.", "jr.", "jul.",
    "jun.", "junr.", "jur.", "kan.", "kans.", "kap.", "kart.", "kath.", "ken.", "kfm.",
    "kgl.", "kl.", "komp.", "kr.", "kto.", "la.", "lab.", "lat.", "lb.", "led.", "lf.",
    "lfd.", "lfg.", "lfrg.", "lib.", "lit.", "litt.", "loc.", "long.", "lt.", "ltn.",
    "lu.", "lug.", "lun.", "luth.", "mag.", "mar.", "march.", "mart.", "masc.", "mass.",
    "md.", "me.", "med.", "mer.", "merc.", "mex.", "mgr.", "mich.", "mill.", "min.",
    "minn.", "mio.", "miss.", "mitt.", "mm.", "mo.", "mon.", "mons.", "mr.", "mrd.",
    "ms.", "mskr.", "mtl.", "mwst.", "mz.", "m\xf6" "bl.", "nachf.", "nachm.", "nat.",
    "nchf.", "nebr.", "neg.", "nm.", "no.", "nov.", "nr.", "ns.", "nt.", "nt.", "obb.",
    "obb.", "oct.", "okla.", "omn.", "on.", "op.", "ore.", "oreg.", "pa.", "par.",
    "part.", "payt.", "pd.", "penn.", "penna.", "pfd.", "ph.", "phil.", "pkt.", "pl.",
    "pol.", "pop.", "pp.", "ppa.", "ppd.", "ppt.", "preg.", "pres.", "proc.", "prof.",
    "prov.", "pt.", "racc.", "rag.", "rd.", "rdn.", "rdnr.", "rec.", "rech.", "rect.",
    "reg.", "rel.", "rept.", "rer.", "resp.", "ret.", "rev.", "rh.", "rhld.", "rspr.",
    "sa.", "sab.", "sat.", "sc.", "sec.", "seg.", "sen.", "sep.", "sept.", "sett.",
    "shpg.", "sig.", "sigg.", "soc.", "sog.", "sp.", "spett.", "sq.", "sqq.", "ss.",
    "st.", "std.", "str.", "stud.", "tel.", "tenn.", "tex.", "th.", "theol.", "thur.",
    "thurs.", "tr.", "trim.", "tsd.", "tt.", "t\xe9l.", "uff.", "ult.", "urspr.",
    "usf.", "usw.", "ut.", "va.", "val.", "vat.", "ven.", "verf.", "verh.", "verl.",
    "verw.", "vet.", "vf.", "vgl.", "vol.", "vorm.", "vors.", "vs.", "vt.", "wash.",
    "wed.", "weds.", "wis.", "wisc.", "wt.", "wva.", "wwe.", "wyo.", "wz.", "zt.",
    "ztg.", "ztr.", "ztschr.", "zus.", "zw.", "\xe4nd.", "\xe4q.", "\xe4rztl.",
    "\xe4sth.", "\xe4th.", "\xe9" "d.", "\xe9tablt.",
};
// Adding or removing an entry means changing kAbbreviationCount too, or the build stops here:
// abbreviationAt and isAbbreviation take their bounds from that constant, not from the array.
static_assert(sizeof(kAbbreviations) / sizeof(kAbbreviations[0]) == kAbbreviationCount);

// strcmp compares as unsigned char, so "dépt." sorts after "dz." as stored.
int compareEntry(int position, const char* word) {
  // The sign is seen from the entry: negative means the entry sorts before word, so the search has
  // to move up.
  return std::strcmp(kAbbreviations[position], word);
}

}  // namespace

// Turns a position from isAbbreviation back into its text. The -1 of a failed search is out of
// range and gives nullptr. The pointer refers to a string literal, so it stays valid for the whole
// run and must not be freed.
const char* abbreviationAt(int position) {
  if (position < 0 || position >= kAbbreviationCount) {
    return nullptr;
  }
  return kAbbreviations[position];
}

// Returns the position of word in the table, or -1. Position 0 is a hit ("&a."), so a result has
// to be compared with -1, not tested for truth. The match is byte for byte: word must be a
// terminated ISO-8859-1 string, already in lower case and with its final period, so "Dr." and "dr"
// are not found where "dr." is.
int isAbbreviation(const char* word) {
  int low = 0;
  int high = kAbbreviationCount - 1;
  while (low != high) {
    // Rounds down, so middle stays below high and each step shrinks the range. Where the table is
    // out of order, the outcome depends on which positions are probed: for "dr.", a probe landing
    // on the early "shpg." would turn left, away from the entry. After a change to the table, the
    // rounding or the bounds, look up every entry again.
    int middle = (low + high) / 2;
    int order = compareEntry(middle, word);
    if (order == 0) {
      return middle;
    }
    if (order < 0) {
      // low == middle only when high == low + 1; step past it so the search ends.
      low = (low == middle) ? middle + 1 : middle;
    } else {
      // middle is ruled out but stays as the upper bound; if the range closes on it, the
      // comparison after the loop rejects it again.
      high = middle;
    }
  }
  // Needed for an entry the loop never compared: with low 4 and high 5, entry 4 sorting before
  // word sets low to 5 and ends the loop with entry 5 untested.
  return compareEntry(low, word) == 0 ? low : -1;
}

}  // namespace tessaly
