/// The board's main settings from "quorvex.dat": the record every program
/// reads once at start-up, the line-by-line field table with the labels the
/// diagnostics printout shows, and the writer that produces the file exactly
/// as the configuration editor does.
#pragma once
#include <cstdint>
#include <string>

#include "config/configvalue.h"

struct ConferenceEntry;

// Lines in the file, and the highest conference number a board can have.
constexpr int MAINCONFIGLINES = 150;
constexpr int MAXCONF = 40;

// What the configuration editor puts on line 1.
constexpr const char* CONFIGVERSIONTEXT = "*** Quorvex Version 14.0 data file ***";

struct MainConfig {
  char versionline[52];
  char sysopname[16];
  char localpassword[14];
  uint8_t userealname;
  uint8_t localgraphics;
  uint8_t levelreadcomments;
  uint8_t levelreadmail;
  uint8_t levelf1;
  uint8_t levelmovemsg;
  uint8_t sysoplevels[14];
  char helpdir[32];
  char secmsgdir[32];
  char chatdir[32];
  char textdir[32];
  char userindexdir[32];
  char usersfile[32];
  char callersfile[32];
  char confdatafile[32];
  char pwrdfile[32];
  char fsecfile[32];
  char upsecfile[32];
  char tcanfile[32];
  char welcomefile[32];
  char newuserfile[32];
  char closedfile[32];
  char warningfile[32];
  char expiredfile[32];
  char usernetfile[32];
  char confjoinmenu[32];
  char newregquest[32];
  char newreganswers[32];
  char protocolfile[32];
  char dlsummaryfile[32];
  char logoffquest[32];
  char logoffanswers[32];
  char mlfile[32];
  char groupchatfile[32];
  uint8_t carrierwait;
  char commport[8];
  int32_t openingbaud;
  uint8_t lockbaud;
  char modeminit[42];
  char modemoffhook[32];
  uint8_t nocts;
  uint8_t hayesv;
  uint8_t fastcomm;
  uint8_t resetmodem;
  uint8_t offhookrecycle;
  uint8_t packetswitch;
  uint8_t truering;
  uint8_t allow7e1;
  uint8_t allow300;
  char allow300start[8];
  char allow300stop[8];
  uint8_t nomsgscanprompt;
  uint8_t noscreenclear;
  uint8_t noregedits;
  uint8_t nohighascii;
  uint8_t noquicklogon;
  uint8_t nodospassword;
  uint8_t multilingual;
  uint8_t passwordonly;
  uint8_t closedboard;
  uint8_t nographics;
  uint8_t exitaftercall;
  uint8_t nodecity;
  uint8_t nosnow;
  uint8_t subscription;
  uint8_t allowesc;
  uint8_t allowcc;
  uint8_t validateto;
  uint8_t updatereadptr;
  uint8_t dailylimit;
  uint8_t newsifchanged;
  uint8_t noctsdrop;
  uint8_t kbdtimeout;
  uint8_t network;
  uint8_t nodenumber;
  uint8_t nettimeout;
  uint8_t chatdelay;
  char boardname[66];
  char viewbatch[32];
  char viewext[5];
  char fkeys[10][62];
  char publicconfs[42];
  uint8_t numconf;
  uint8_t maxmsglines;
  uint8_t defaultcolor;
  uint8_t defaultintensity;
  uint8_t eventactive;
  char eventtime[8];
  uint8_t eventsuspend;
  uint8_t eventstopupload;
  uint8_t eventslide;
  uint8_t uploadbuffer;
  uint8_t nodrivecheck;
  uint8_t parallelport;
  uint16_t minfreespace;
  uint8_t userlevels[30];

  // Filled by the reader, not by the file.
  ConferenceEntry* conftable;  // numconf + 1 entries, conference n at index n
  char usersname[36];
  char userstmp[36];
  char usersbak[36];
};

// The program's one configuration record.
extern MainConfig mainconfig;

// Row i describes line i + 1 of the file.
const ConfigField* mainconfigfields();

// The whole file as the configuration editor writes it, CR LF line ends.
std::string formatmainconfig(const MainConfig& config);

// The conversions the reader applies after a line has been stored: commport
// keeps 4 characters, viewext loses its leading dots, numconf stops at 40.
void fixconfigline(int line, MainConfig* config);

// usersname, userstmp and usersbak from usersfile.
void deriveusersnames(MainConfig* config);
