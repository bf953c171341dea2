#pragma once
// "Grade do produto": the size/colour picker of the till, the product's
// variations with their stock and price. Enter, a double click or
// "Selecionar" take the highlighted one; Esc, "Cancelar" or the round close
// button leave without one. While the cashier moves through the rows the
// till's own price and total fields show the highlighted variation. Its
// rules (columns, title, stock pill, the choice) are in RegrasGrade.
#include "pos/RegrasGrade.h"

#include <QDialog>
#include <functional>

class TBotaoIcone;
class TBotaoPDV;
class TDados;
class TGradeBS;
class TModeloConsulta;
class TVeu;

class TFrmEscolhaGrade : public QDialog {
    Q_OBJECT
public:
    // The till's price and total for the highlighted variation.
    using TAoDestacar = std::function<void(const TPrecoDaVariacao&)>;
    TFrmEscolhaGrade(TDados& dados, int produto, const QString& qtdDoCaixa, TAoDestacar aoDestacar = {},
                     QWidget* dono = nullptr);
    ~TFrmEscolhaGrade() override;

    // Shows the picker for the product; the chosen variation's code, 0 when left without one.
    static int Escolher(TDados& dados, int produto, const QString& qtdDoCaixa, TAoDestacar aoDestacar, QWidget* dono);

    TGradeBS* Grade = nullptr;
    TModeloConsulta* Modelo = nullptr;
    TBotaoPDV* FBtEscolher = nullptr;
    TBotaoPDV* FBtCancelar = nullptr;
    TBotaoIcone* FBtFechar = nullptr;
    TEscolhaGrade Escolha;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    QWidget* MontarFaixa(const TLayoutGrade& layout);
    QWidget* MontarRodape(const TLayoutGrade& layout);
    void Confirmar();
    void Sair();
    void AtualizarPreco();
    QVector<TVariacaoGrade> m_linhas;
    QString m_qtd;
    TAoDestacar m_aoDestacar;
    TVeu* m_veu = nullptr;
};
