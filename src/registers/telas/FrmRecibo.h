#pragma once
// "Recibos": the receipts handed over for money received outside a sale,
// listed by period or column, created, altered and printed; and
// "Cadastro de Recibo", the editor of one receipt.
#include "registers/Recibos.h"
#include "registers/telas/PecasDasTelas.h"

#include <QDialog>
#include <QWidget>
#include <functional>

class QDateEdit;
class QLabel;
class QLineEdit;
class TBotaoBS;
class TDados;
class TGradeBS;
class TModeloConsulta;
class TPainelBS;

class TfrmCadRecibo : public QDialog {
    Q_OBJECT
public:
    // codigo 0: a new receipt.
    TfrmCadRecibo(TDados& dados, int codigo, QWidget* dono = nullptr);
    QLabel* lbCodigo = nullptr;
    QDateEdit* edEmissao = nullptr;
    QLineEdit* edNominal = nullptr;
    QLineEdit* edValor = nullptr;
    QLineEdit* edExtenso = nullptr;
    QLineEdit* edReferente1 = nullptr;
    QLineEdit* edReferente2 = nullptr;
    int Codigo() const { return m_recibo.Codigo; }

public slots:
    void Salvar();
    void Sair();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    TDados& m_dados;
    TReciboEditado m_recibo;
};

class TfrmRecibo : public QWidget {
    Q_OBJECT
public:
    TfrmRecibo(TDados& dados, const QString& chave, QWidget* dono = nullptr);
    QLabel* lbBusca = nullptr;
    QLineEdit* edBusca = nullptr;
    QDateEdit* edInicio = nullptr;
    QDateEdit* edFim = nullptr;
    TGradeBS* grade = nullptr;
    QLabel* lbTotal = nullptr;
    TBotaoBS* btNovo = nullptr;
    TBotaoBS* btAlterar = nullptr;
    TPainelBS* pnImpressao = nullptr;
    TModeloConsulta* Modelo() const { return m_modelo; }
    const TFiltroRecibos& Filtro() const { return m_filtro; }
    int CodigoAtual() const;

    // The editor for a receipt (0 new), modal; replaced by tests.
    std::function<void(int codigo)> AbrirEditor;
    // The supervisor's authorisation; TFrmSupervisor by default.
    std::function<bool(const QString& motivo)> Autorizar;

public slots:
    void Filtrar();
    void Novo();
    void Alterar();
    void Atualizar();
    void EscolherColuna(int coluna);
    void MostrarImpressao();
    void Visualizar();
    void Bobina();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    TDados& m_dados;
    TDireitosTela m_direitos;
    TFiltroRecibos m_filtro;
    TModeloConsulta* m_modelo = nullptr;
    bool m_limpando = false;
};
