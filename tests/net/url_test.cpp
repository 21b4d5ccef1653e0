// URLs: every part of a URL text, the defaults for the parts it leaves out, and the full path.
#include <gtest/gtest.h>

#include "net/net.h"
#include "support/net_test_util.h"

using qrtest::Narrow;

TEST(Url, ParsesEachPart) {
  struct Case {
    const char* url;
    const char *scheme, *user, *password, *domain;
    int port;
    const char *path, *query, *fragment, *fullPath;
  };
  const Case cases[] = {
      {"ftp://ann:secret@example.test:8080/a/b?x=1#top", "ftp", "ann", "secret", "example.test", 8080, "/a/b",
       "x=1", "top", "/a/b?x=1#top"},
      {"example.test", "http", "", "", "example.test", 80, "/", "", "", "/"},
      {"http://example.test/p#f?x", "http", "", "", "example.test", 80, "/p", "", "f?x", "/p#f?x"},
      {"example.test/a:b", "http", "", "", "example.test", 80, "/a:b", "", "", "/a:b"},
      {"http://bob@example.test/", "http", "bob", "", "example.test", 80, "/", "", "", "/"},
      {"example.test:8081", "http", "", "", "example.test", 8081, "/", "", "", "/"},
      {"example.test:/x", "http", "", "", "example.test", 0, "/x", "", "", "/x"},  // empty port reads as 0
      {"example.test?a=1&b=2", "http", "", "", "example.test", 80, "/", "a=1&b=2", "", "/?a=1&b=2"},
      {"example.test#frag", "http", "", "", "example.test", 80, "/", "", "frag", "/#frag"},
      {"example.test/q?at=a@b", "http", "", "", "example.test", 80, "/q", "at=a@b", "", "/q?at=a@b"},
      {"http://example.test/housecall.php?hello=1&gameID=415", "http", "", "", "example.test", 80,
       "/housecall.php", "hello=1&gameID=415", "", "/housecall.php?hello=1&gameID=415"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    c_Url* u = (new c_Url)->m_new(String(c.url), String("http"), 80);
    EXPECT_EQ(Narrow(u->m__scheme), c.scheme);
    EXPECT_EQ(Narrow(u->m__username), c.user);
    EXPECT_EQ(Narrow(u->m__password), c.password);
    EXPECT_EQ(Narrow(u->p_Domain()), c.domain);
    EXPECT_EQ(u->p_Port(), c.port);
    EXPECT_EQ(Narrow(u->m__path), c.path);
    EXPECT_EQ(Narrow(u->m__query), c.query);
    EXPECT_EQ(Narrow(u->m__fragment), c.fragment);
    EXPECT_EQ(Narrow(u->p_FullPath()), c.fullPath);
  }
}

TEST(Url, ParsingAgainResetsEveryPart) {
  c_Url* u = (new c_Url)->m_new(String("https://u:p@one.test:9/a?b#c"), String("http"), 80);
  u->p_Set2(String("two.test"));
  EXPECT_EQ(Narrow(u->m__url), "two.test");
  EXPECT_EQ(Narrow(u->m__scheme), "http");
  EXPECT_EQ(Narrow(u->m__username), "");
  EXPECT_EQ(Narrow(u->m__password), "");
  EXPECT_EQ(Narrow(u->p_Domain()), "two.test");
  EXPECT_EQ(u->p_Port(), 80);
  EXPECT_EQ(Narrow(u->p_FullPath()), "/");
}
