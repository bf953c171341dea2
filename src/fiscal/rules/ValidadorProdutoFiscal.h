#pragma once
// The product's registration and fiscal data checked against the rules the
// tax documents apply later, so that a mistake is caught on the product
// screen instead of as a rejection of an NF-e or NFC-e. Every problem is
// collected, in a fixed order, into one message; the register refuses to
// save while the message is not empty. It reads the row only.
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>

class TConexao;

class TValidadorProdutoFiscal {
public:
    // Whether a code is in the national nomenclature the program keeps;
    // absent, only the local IBPT table decides. A failure counts as "not found".
    using TNomenclaturaNCM = std::function<bool(const QString& ncm)>;

    // `produto`: the PRODUTO columns being edited, by name (a missing column
    // reads as empty text or 0).
    TValidadorProdutoFiscal(const QVariantMap& produto, TConexao& conexao, TNomenclaturaNCM nomenclatura, int crtEmpresa,
                            bool ativarReforma, bool recolheFCP);

    // True and an empty message when nothing was found. A database error of
    // the IBPT look-up passes to the caller.
    bool Validar(QString& mensagem);
    const QStringList& Erros() const { return m_erros; }

private:
    QString Texto(const char* coluna) const;
    bool Marcado(const char* coluna) const;
    void Erro(const QString& problema);
    void Cadastro();
    void GrupoNCM();
    bool NCMExiste(const QString& ncm);
    void Combustivel(const QString& ncm, const QString& anp, const QString& pbio);
    void CodigosICMS();
    void NaturezaDaReceita();
    void Preco();
    void CEST();
    void STeFCP();
    void Origem();
    void CSTSaidaPisCofins();
    void CFOPInterno();
    void CodigosInterestaduais();
    void Reforma();

    QVariantMap m_produto;
    TConexao& m_conexao;
    TNomenclaturaNCM m_nomenclatura;
    int m_crt;
    bool m_reforma;
    bool m_recolheFCP;
    QStringList m_erros;
};
