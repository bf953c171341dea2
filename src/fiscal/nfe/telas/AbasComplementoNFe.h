#pragma once
// The NF-e editor's smaller tabs: carrier and freight, volumes, the free
// texts for the tax office and the taxpayer, the referred note's key and the
// contingency reason; and the assistant's help buttons. What is typed is
// written as it is left, or at the note's first save when the note is new.
#include "fiscal/nfe/ComplementoNFe.h"

#include <QObject>
#include <functional>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;
class QTabWidget;
class QWidget;
class TBotaoBS;
class TDados;

class TAbasComplementoNFe : public QObject {
    Q_OBJECT
public:
    // `nota`: the note's code now (0 while it was never saved).
    TAbasComplementoNFe(TDados& dados, QTabWidget* abas, std::function<int()> nota);

    QComboBox *cbTransportadora = nullptr, *cbFrete = nullptr, *cbUfPlaca = nullptr;
    QLineEdit *edCodTransp = nullptr, *edPlaca = nullptr, *edRntc = nullptr;
    QLineEdit *edEspecie = nullptr, *edMarca = nullptr, *edPesoL = nullptr, *edPesoB = nullptr;
    QSpinBox* edQVol = nullptr;
    QPlainTextEdit *edObsFisco = nullptr, *edObsContribuinte = nullptr;
    QLineEdit *edReferencia = nullptr, *edMotivo = nullptr;
    TBotaoBS* btCadastrarTransp = nullptr;

    // Reads the note's values onto the tabs.
    void Mostrar();
    // Writes what the tabs hold (after the note's first save, and on close);
    // false when a value was refused (already shown).
    bool Gravar();
    void SetEditavel(bool editavel);
    // "F10 · Transp." and "Cadastrar uma transportadora": a new carrier, then the list again.
    void CadastrarTransportadora();
    // The three help buttons beside the header, asking the assistant.
    QWidget* CriarAjudas(QWidget* pai, std::function<QString()> finalidade);

private:
    void MontarTransportadora(QTabWidget* abas);
    void MontarVolumes(QTabWidget* abas);
    void MontarTextos(QTabWidget* abas);
    void PreencherTransportadoras();
    void CodigoDigitado();
    void LerDaTela();
    void GravarSeExiste();
    void GravarReferencia();

    TDados& d;
    std::function<int()> m_nota;
    TComplementoNFe m_valores;
    bool m_mostrando = false;
};
