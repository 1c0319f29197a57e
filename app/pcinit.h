// The start of a session from the start-up item (prefix, model, status and
// device): PCINIT's update action starts the program environment; its
// accept action starts the database system, creates or reopens the model
// file with every directory, and sets up printing and the display device.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/ftext.h"

namespace liskavor {

// File units of the session.
inline constexpr int kPcScreenUnit = 6;
inline constexpr int kPcDatabaseUnit = 9;
inline constexpr int kPcPlotUnit = 18;
inline constexpr int kPcScratchUnit = 14;

// Statuses.
inline constexpr int kPcInitIllegal = 1;
inline constexpr int kPcInitFailed = -1;
// "Initiate+Acc" with an empty or blank model name: refused, nothing opened.
inline constexpr int kPcInitNoModel = 2;
// "Initiate+Acc" with status Old for a model file that is not there:
// refused, nothing opened or made.
inline constexpr int kPcInitNoFile = 3;

inline constexpr int kPcMaxDevices = 15;

// The session record of the start-up, kept for the whole run.
struct PcInitCom {
  FixedText<11> program;
  FixedText<72> subtitle;
  FixedText<11> version;
  FixedText<11> implUpdate;
  FixedText<72> remark;
  FixedText<11> date;
  FixedText<6> step;
  // The prefix is as long as the print and plot prefixes; the full name
  // holds prefix, model name and extension.
  FixedText<80> prefix;
  FixedText<32> model;
  FixedText<3> status;
  FixedText<10> extension{".MOD"};
  FixedText<116> modelFile;
  FixedText<15> device;
  FixedText<72> directoryText;
  FixedText<16> bodyName;
  FixedText<11> systemName;
  std::array<FixedText<15>, kPcMaxDevices> deviceNames{};
  std::array<int, kPcMaxDevices> deviceNumbers{};
  // The program environment is started once per run, however often the
  // start-up item is shown: a second start would move the message log
  // aside again.
  bool environmentStarted = false;
  bool sessionOpen = false;
  // The process-end step that closes the model file when the run ends
  // without EXIT (end of input, a fatal error elsewhere); -1 while none.
  int closeStep = -1;
  // The name a new model is built under until it is complete; empty once
  // it has taken its own name.
  std::string buildingFile;
  // The directory of the data set the session works on as the command in
  // progress began (0 before the first): a command refused, by its own
  // routine or because its result could not be kept, leaves the session
  // on it again.
  int commandDirectory = 0;
  // What the refusal of the command in progress says once the model is as
  // it was before the command (pcinitSayWhenUndone).
  std::string undoneLine;
};

PcInitCom& pcinitcom();
void pcinitReset();
// Removes a new model that the start did not complete (its file is closed).
void pcinitDropUnfinishedModel();
// LINE is said when the command in progress is refused and what it had
// changed of the model has been taken back (at once when it had changed
// nothing); it is not said when that could not be done.
void pcinitSayWhenUndone(std::string_view line);
// The end of a session, after the model's close with CLOSESTATUS: the
// close is committed only when it succeeded and the journal holds every
// command the model does; else the next open undoes what the journal
// lacks. False when the close or its commit failed.
bool pcinitCommitClose(int closeStatus);
// The journal a session writes beside the model file MODEL (empty for a
// name without the model's extension).
std::string pcinitJournalOf(const std::string& model);

// Callback of the start-up item: "Initiate+Upd" and "Initiate+Acc".
void PCINIT(FText action, int& status);
// Starts the database system and sets the application states; returns the
// screen, database, plot-file and scratch units.
void RSSTRT(int& screenUnit, int& databaseUnit, int& plotUnit, int& scratchUnit, FText step, int& status);
// The version records of the program and of its data definitions.
void VERSION_0(FText name, FText subtitle, FText version, FText implUpdate, FText remark, FText date);
void VERSION_10(FText name, FText subtitle, FText version, FText implUpdate, FText remark, FText date);

}  // namespace liskavor
