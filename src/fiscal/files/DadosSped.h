#pragma once
// The stagers: the company's month copied from the operational tables into
// the SPED work tables of one run's header. Each stager is one transaction
// (all its rows or none) and one set-based statement per table, the keys
// drawn from the tables' generators on the server, so a month of hundreds of
// thousands of items is never held in memory and two companies staging at
// once never meet.
#include <QDate>
#include <QString>

class TDados;

class TDadosSped {
public:
    // `pastaDoPrograma`: where "Sped/sped_diag.log" lives.
    TDadosSped(TDados& dados, int codSped, int empresa, const QDate& inicio, const QDate& fim, bool simples,
               QString pastaDoPrograma = {});

    void ImportaParticipante();
    // "F" (EFD ICMS/IPI): products of purchases, NF-e and NFC-e; "P": of
    // purchases only. The units are those of the same products.
    void ImportaUNidade(const QString& tela);
    void ImportaProduto(const QString& tela);
    void ImportaEntradaCompra();
    void ImportaEntradaNFe();
    void ImportaSaidaNCFe();
    void ImportaSaidaNFe();
    void REGC190();
    // The company's stock at the start of `data` (its purchases and NF-e in,
    // its NFC-e and NF-e out), per product with a positive balance, as one
    // SPED_H005 with its SPED_H010 rows (products missing from the header's
    // SPED_PRODUTOS are staged too); nothing when no product has stock.
    void ImportaInventario(const QDate& data);
    // Register 1601 of the company's finished sales of the period: "A" the
    // card payments by the acquirer recorded at the terminal (a document of
    // no person is left out), "C" every payment by the company's default
    // acquirer of its type, "M" the rows typed for the company's earlier
    // headers moved to this one. Any other mode does nothing.
    void Importa1601(const QString& modo);

    // Every stager of the EFD ICMS/IPI, in order.
    void ImportarTudo();

    int CodSped() const { return codSped_; }

    // Appends "hh:mm:ss  [marcador] texto" to Sped/sped_diag.log, or to the
    // log file named (failures ignored).
    static void RegistrarDiagnostico(const QString& pastaDoPrograma, const QString& linha,
                                     const QString& arquivo = QStringLiteral("sped_diag.log"));

private:
    static QString FontesDeProdutos(const QString& tela);
    void Executar(const QString& assunto, const QString& sql);
    void NormalizarCstDosItens();
    void NormalizarCstDoInventario();
    // Rewrites each distinct raw ICMS code (`distintos`, by :S) with `trocar` (:N for :B, by :S).
    void NormalizarCst(const QString& distintos, const QString& trocar);
    void NFe(bool entrada);

    TDados& dados_;
    int codSped_;
    int empresa_;
    QDate inicio_, fim_;
    bool simples_;
    QString pasta_;
};
