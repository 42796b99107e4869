#include "grid/gctp_call.h"

extern "C" {
#include <gctp/proj.h>
}

namespace xur {

long gctp_transform(const double in[2], long in_system, long in_zone, long in_units, double out[2],
                    long out_system, long out_zone, long out_units) {
  double in_pair[2] = {in[0], in[1]};
  double in_parm[15] = {0};
  double out_parm[15] = {0};
  long in_spheroid = 0, out_spheroid = 0;  // Clarke 1866
  // -1: no error messages and no parameter listing (0 would list the
  // parameters on every call).
  long error_print = -1, parm_print = -1;
  char error_file[1] = "", parm_file[1] = "", nad27_file[1] = "", nad83_file[1] = "";
  long flag = 0;
  gctp(in_pair, &in_system, &in_zone, in_parm, &in_units, &in_spheroid, &error_print, error_file,
       &parm_print, parm_file, out, &out_system, &out_zone, out_parm, &out_units, &out_spheroid,
       nad27_file, nad83_file, &flag);
  return flag;
}

}  // namespace xur
