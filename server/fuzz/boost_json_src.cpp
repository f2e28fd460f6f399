// Boost.JSON compiled into the fuzz targets, so that it is instrumented as well.
#include <boost/json/src.hpp>
