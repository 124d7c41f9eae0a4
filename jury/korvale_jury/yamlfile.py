"""The one strict way the tools load a YAML file of a problem directory or a
package: UTF-8 only, bounded in size, no aliases (a few hundred bytes of
them expand to gigabytes), no merge keys, no key twice in one mapping (a
plain loader keeps the last and drops the earlier one without a word), and
every refusal a Refused naming the file and the line.

The data is plain Python data, but each mapping is a Mapping and each list
a Sequence, which know the line of the node and of each key or item, so
that the reader can name the line of any field it refuses."""

import yaml

from .errors import Refused

# Far above any file of a problem directory (generators.yaml is some 50 KB),
# far below what would hold the tools up.
MAX_BYTES = 16 << 20


class Mapping(dict):
    """A YAML mapping: `line` is its own line, `lines[key]` each key's."""

    line = None
    lines = None

    def line_of(self, key):
        return (self.lines or {}).get(key, self.line)


class Sequence(list):
    """A YAML sequence: `line` is its own line, `lines[i]` each item's."""

    line = None
    lines = None

    def line_of(self, index):
        lines = self.lines or []
        return lines[index] if 0 <= index < len(lines) else self.line


def _line(node_or_mark):
    mark = getattr(node_or_mark, "start_mark", node_or_mark)
    return None if mark is None else mark.line + 1


class _Loader(yaml.SafeLoader):
    """PyYAML's safe loader with the refusals above; `name` is the file as
    messages name it."""

    name = "?"

    def compose_node(self, parent, index):
        if self.check_event(yaml.AliasEvent):
            event = self.peek_event()
            raise Refused(f"an alias (*{event.anchor}) is not taken: write the value out", self.name,
                          _line(event.start_mark))
        return super().compose_node(parent, index)

    def construct_mapping(self, node, deep=False):
        if not isinstance(node, yaml.MappingNode):
            raise Refused("a mapping was expected here", self.name, _line(node))
        mapping = Mapping()
        mapping.line, mapping.lines = _line(node), {}
        for key_node, value_node in node.value:
            if key_node.tag == "tag:yaml.org,2002:merge":
                raise Refused("a merge key (<<) is not taken: write the keys out", self.name, _line(key_node))
            key = self.construct_object(key_node, deep=True)
            if not isinstance(key, (str, int, float, bool)) or key is None:
                raise Refused("a key is not a plain scalar", self.name, _line(key_node))
            if key in mapping:
                raise Refused(f"the key '{key}' appears twice in one mapping (first on line {mapping.lines[key]})",
                              self.name, _line(key_node))
            mapping[key] = self.construct_object(value_node, deep=True)
            mapping.lines[key] = _line(key_node)
        return mapping

    def construct_yaml_map(self, node):
        yield self.construct_mapping(node)

    def construct_yaml_seq(self, node):
        sequence = Sequence()
        sequence.line = _line(node)
        sequence.lines = [_line(item) for item in node.value]
        yield sequence
        sequence.extend(self.construct_object(item, deep=True) for item in node.value)


_Loader.add_constructor("tag:yaml.org,2002:map", _Loader.construct_yaml_map)
_Loader.add_constructor("tag:yaml.org,2002:seq", _Loader.construct_yaml_seq)


def decode(data, name):
    """`data` as UTF-8 text, or a refusal naming the line of the first byte
    that is not."""
    try:
        return data.decode("utf-8")
    except UnicodeDecodeError as error:
        line = data[:error.start].count(b"\n") + 1
        raise Refused(f"byte 0x{data[error.start]:02x} is not UTF-8", name, line) from None


def loads(data, name):
    """The data of the YAML document `data` (bytes), `name` the file as
    messages name it; None for an empty document."""
    if len(data) > MAX_BYTES:
        raise Refused(f"is {len(data)} bytes, more than the {MAX_BYTES >> 20} MiB a YAML file of the tools may hold",
                      name)
    text = decode(data, name)
    loader = _Loader(text)
    loader.name = name
    try:
        return loader.get_single_data()
    except yaml.MarkedYAMLError as error:
        mark = error.problem_mark or error.context_mark
        reason = " ".join(part for part in (error.context, error.problem) if part)
        raise Refused(f"not YAML: {reason}", name, _line(mark)) from None
    except yaml.YAMLError as error:
        raise Refused(f"not YAML: {error}", name) from None
    except RecursionError:
        raise Refused("not taken: its nodes nest too deeply", name) from None
    finally:
        loader.dispose()


def load(path, name):
    """The data of the YAML file at `path`, `name` the file as messages name
    it. A missing or unreadable file is a refusal."""
    try:
        with open(path, "rb") as file:
            data = file.read(MAX_BYTES + 1)
    except FileNotFoundError:
        raise Refused("no such file", name) from None
    except IsADirectoryError:
        raise Refused("is a directory, not a file", name) from None
    except OSError as error:
        raise Refused(f"cannot be read: {error.strerror}", name) from None
    return loads(data, name)
