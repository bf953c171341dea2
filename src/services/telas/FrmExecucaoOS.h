#pragma once
// "Execução da O.S": how the work of an order is recorded, reached from the
// order editor by its "Execução" button. The service lines with their technician, started (F6)
// and finished (F7); the hours each technician worked, with the commission
// the order will pay; the extra fields of the order's type, saved by
// "Gravar" (F2) and checked again by the order's conclusion. The rules live
// in ExecucaoOS.
#include "services/os/ExecucaoOS.h"
#include "services/telas/PaginasExecucaoOS.h"

#include <QDialog>
#include <functional>

class QLabel;
class QTabWidget;
class QStandardItemModel;
class TDados;
class TGradeBS;

class TfrmExecucaoOS : public QDialog {
    Q_OBJECT
    // The hours, checklist, attachments and extra-field pages, shared with
    // the order editor's page strip.
    TPaginasExecucaoOS* m_paginas;

public:
    TfrmExecucaoOS(TDados& dados, int os, bool somenteVer, QWidget* dono = nullptr);

    void Iniciar();
    void Finalizar();
    void EscolherTecnico();
    void LancarHoras();
    // A row of the hours grid posted as typed (a refusal is shown and the
    // row read again from the order).
    void GravarLinhaDeHoras(int linha);
    // A click on a service line's "Concluído em" cell.
    void ClicarNaAcao(int linha, int coluna);
    bool GravarCampos();
    // Checklist page: the type's items loaded; an edited answer stored.
    void CarregarChecklist();
    void GravarResposta(int linha);
    // Attachments page.
    void AdicionarAnexo();
    void AbrirAnexo();
    void ExcluirAnexo();
    // The file dialog and the system's opener (tests answer them).
    std::function<QString()>& EscolherArquivo;
    std::function<bool(const QString& caminho)>& AbrirArquivo;
    // Leaving saves the extra fields (a refusal keeps the window open).
    void reject() override;

    QTabWidget* paginas = nullptr;
    TGradeBS *dgServicos = nullptr, *dgHoras = nullptr, *dgChecklist = nullptr, *dgAnexos = nullptr;
    QLabel* lblComissaoPrev = nullptr;
    const QList<QWidget*>& camposExtras;   // one control per field, in order

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Recarregar();
    int LinhaAtual() const;

    TDados& m_dados;
    int m_os = 0;
    bool m_somenteVer = false;
    QStandardItemModel* m_servicos = nullptr;
    QList<ExecucaoOS::TServicoOS> m_lista;
};
