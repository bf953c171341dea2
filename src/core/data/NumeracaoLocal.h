#pragma once
// What the local-copy policy tells record numbering: the tables a copy writes
// with their key blocks, the keys the server numbers and, on a remote
// back office working on its copy for good, a source of reserved keys.
// Inactive until the local-copy feature installs its rules.
#include <QString>
#include <functional>
#include <optional>

struct TTabelaLocal {
    QString Nome;
    int Faixa = 0;    // block number of the table (1 to 26), 0 when none
    QString Gerador;  // generator to use instead of MAX+1 inside the block
};

struct TPoliticaNumeracaoLocal {
    std::function<std::optional<TTabelaLocal>(const QString& tabela)> TabelaDaCopia =
        [](const QString&) -> std::optional<TTabelaLocal> { return std::nullopt; };
    std::function<bool(const QString& tabela, const QString& campo)> ChaveDoServidor =
        [](const QString&, const QString&) { return false; };
    std::function<qint64(const QString& tabela, const QString& campo)> MaiorChaveDoServidor =
        [](const QString&, const QString&) -> qint64 { return 0; };
    // Empty unless installed: the next reserved key of a table.
    std::function<qint64(const QString& tabela)> ProximaChaveReservada;
};

// The generator that numbers the key of a table that many tills insert into
// at once; empty for every other table (numbered by MAX+1).
QString GeradorDaChave(const QString& tabela, const QString& campo);

// The policy in force for this process.
TPoliticaNumeracaoLocal& PoliticaNumeracaoLocal();

// First and last key of block n.
constexpr qint64 InicioDaFaixaDoNo(int n) { return 2'000'000'000LL + (n - 1) * 5'000'000LL; }
constexpr qint64 FimDaFaixaDoNo(int n) { return InicioDaFaixaDoNo(n) + 4'999'999LL; }
