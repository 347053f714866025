/*
 * Checks how an error is put into words and what raising one does: without a handler it throws,
 * and with one it returns the handler's answer.
 */
#include "platform/error/error.h"

#include <gtest/gtest.h>

namespace {

TEST(ErrorText, NamesSubsystemCodeDescriptionAndFile) {
  qv::ErrorInfo e;
  e.subsystem = "DBFNTX";
  e.subCode = 1011;
  e.description = "Write error";
  e.filename = "TRANFILE.123";
  EXPECT_EQ(qv::describe(e), "Error DBFNTX/1011  Write error: TRANFILE.123");
  e.severity = qv::Severity::Severe;
  // With no file name the operation takes its place at the end of the text.
  e.filename.clear();
  e.operation = "APPEND";
  EXPECT_EQ(qv::describe(e), "Severe Error DBFNTX/1011  Write error: APPEND");
  qv::ErrorInfo bare;
  bare.severity = qv::Severity::Warning;
  EXPECT_EQ(qv::describe(bare), "Warning ???" "/???");  // split so as not to spell a trigraph
}

TEST(ErrorSeam, ThrowsWithoutHandlerAndAsksTheHandlerOtherwise) {
  qv::ErrorInfo e;
  e.genCode = qv::gencode::Print;
  EXPECT_THROW(qv::raiseError(e), qv::Error);
  // The number of tries is kept in the error itself, which is why the same object is raised three
  // times: the third call is the first to find 3 there and fail.
  auto old = qv::setErrorHandler([](qv::ErrorInfo& i) {
    return i.tries < 3 ? qv::ErrorAction::Retry : qv::ErrorAction::Fail;
  });
  qv::ErrorInfo p;
  EXPECT_EQ(qv::raiseError(p), qv::ErrorAction::Retry);
  EXPECT_EQ(qv::raiseError(p), qv::ErrorAction::Retry);
  EXPECT_EQ(qv::raiseError(p), qv::ErrorAction::Fail);
  // The handler is shared by the whole program, so the former one is put back for later tests.
  qv::setErrorHandler(old);
}

}  // namespace
