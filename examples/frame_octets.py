"""Octet builders shared by the generators of the sample traces and the tshark corpus."""


def ia5(text):
    return list(text.encode('ascii'))


def element(ident, *contents):
    """An identifier (or tag), the length of the contents, then the contents."""
    body = []
    for c in contents:
        body += c if isinstance(c, list) else [c]
    return [ident, len(body)] + body
