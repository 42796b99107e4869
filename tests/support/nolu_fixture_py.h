#pragma once
// The start of a /usr/bin/python3 script that writes a model data file with
// h5py in the layout the data file library writes: `nolu_file(name)` opens
// it with its "File Type" and "File Version", and `dataset(f, path, kind,
// values, times, reftime)` adds a "DATASET SCALAR" or "DATASET VECTOR"
// group with its times, values, minima, maxima and null value;
// `props(f, path, name=values, ...)` a "PROPERTIES" group of float
// datasets (made or added to). A test appends the lines that use them.

namespace xur::test {

inline const char* const nolu_fixture_py = R"(
import sys, h5py, numpy as np
# Texts as the library writes them: one NUL-terminated string of length + 1.
def text_type(text):
    t = h5py.h5t.C_S1.copy()
    t.set_size(len(text) + 1)
    t.set_strpad(h5py.h5t.STR_NULLTERM)
    return h5py.Datatype(t)
def text_attr(obj, name, text):
    obj.attrs.create(name, np.array([text.encode()]), dtype=text_type(text))
def dataset(f, path, kind, values, times, reftime=None):
    g = f.create_group(path)
    text_attr(g, 'Grouptype', 'DATASET ' + kind)
    text_attr(g, 'TimeUnits', 'Hours')
    text_attr(g, 'DatasetUnits', 'm')
    g.attrs.create('DatasetCompression', np.array([-1], dtype='i4'))
    g.attrs.create('Data Type', np.array([0], dtype='i4'))
    if reftime is not None:
        g.attrs.create('Reftime', np.array([reftime], dtype='f8'))
    v = np.asarray(values, dtype='f4')
    g.create_dataset('Times', data=np.asarray(times, dtype='f8'), maxshape=(None,), chunks=(10,))
    g.create_dataset('Values', data=v, maxshape=(None,) + v.shape[1:], chunks=(1,) + v.shape[1:])
    mag = v if v.ndim == 2 else np.sqrt((v * v).sum(axis=2))
    g.create_dataset('Mins', data=mag.min(axis=1), maxshape=(None,), chunks=(10,))
    g.create_dataset('Maxs', data=mag.max(axis=1), maxshape=(None,), chunks=(10,))
    p = g.create_group('PROPERTIES')
    text_attr(p, 'Grouptype', 'PROPERTIES')
    p.create_dataset('nullvalue', data=np.array([-999.0], dtype='f4'))
def props(f, path, **values):
    g = f.require_group(path)
    text_attr(g, 'Grouptype', 'PROPERTIES')
    for name, v in values.items():
        g.create_dataset(name, data=np.asarray(v, dtype='f4'))
def nolu_file(name):
    f = h5py.File(name, 'w')
    f.create_dataset('File Type', data=np.array([b'Nolu']), dtype=text_type('Nolu'))
    f.create_dataset('File Version', data=np.array([2.0], dtype='f4'))
    return f
)";

}  // namespace xur::test
