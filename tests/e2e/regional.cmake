# The platform tests started under a Russian and an English user locale: the
# regional settings must be the ones each locale has (the Windows build reads
# them through Wine, which follows the host locale).
if(TARGET platform_tests)
  foreach(locale ru:ru_RU.UTF-8 en:en_US.UTF-8)
    string(REPLACE ":" ";" parts ${locale})
    list(GET parts 0 expect)
    list(GET parts 1 name)
    add_test(NAME e2e_regional_${expect}
      COMMAND platform_tests --gtest_filter=UserRegionalSettings.*)
    set_tests_properties(e2e_regional_${expect} PROPERTIES
      ENVIRONMENT "LANG=${name};LC_ALL=${name};ORVITEL_EXPECT_LOCALE=${expect}")
    if(WIN32)
      # Wine's user locale lives in the shared prefix: no neighbour may change it meanwhile.
      set_tests_properties(e2e_regional_${expect} PROPERTIES RUN_SERIAL TRUE)
    endif()
  endforeach()
endif()
