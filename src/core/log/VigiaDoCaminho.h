#pragma once
// Tells whether paths still name the files opened through them, without
// asking the path at every use: the kernel is told once, when a file is
// opened, to report any move, removal or replacement of the file or of any
// folder of its path, and each use only asks whether anything was reported
// (one read that finds nothing, far cheaper than looking the path up again).
// Where the kernel cannot be told reliably (no notification left, a link in
// the path, a network filesystem whose other clients it never hears about)
// `Vigiar` says so and the caller keeps asking the path itself.
#include <QByteArray>
#include <vector>

class TVigiaDoCaminho {
public:
    TVigiaDoCaminho() = default;
    TVigiaDoCaminho(const TVigiaDoCaminho&) = delete;
    TVigiaDoCaminho& operator=(const TVigiaDoCaminho&) = delete;
    ~TVigiaDoCaminho();

    // Watches `caminho` (absolute) and its folders; true only when the path
    // names the open file `fd` once the watches are in place, so that from
    // then on every change of what the path names is reported.
    bool Vigiar(const QByteArray& caminho, int fd);
    // Whether anything watched was moved, removed or replaced since the last
    // call. When it was, every watch is dropped: the caller opens its files
    // again and watches them anew.
    bool AlgoMudou();
    // Drops every watch.
    void Esquecer();

private:
    bool Acrescentar(const QByteArray& caminho, unsigned mascara);

    int m_fila = -1;
    std::vector<int> m_vigias;
};
