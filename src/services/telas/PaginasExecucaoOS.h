#pragma once
// The pages that record how an order's work is done — the timeline, the
// technicians' hours with the commission preview, the checklist, the
// attachments and the type's extra fields. One set of routines serves both
// the order editor's page strip and the execution window: each window
// builds the pages it shows and the pages read and write through ExecucaoOS.
#include "services/os/ExecucaoOS.h"

#include <QObject>
#include <QString>
#include <functional>

class QLabel;
class QModelIndex;
class QPainter;
class QRect;
class QStandardItemModel;
class QWidget;
class TDados;
class TGradeBS;

// An action cell's icon (the icon font's glyph), centred; nothing without the font.
void DesenharGlifoDeAcao(QPainter* p, const QRect& r, char16_t glifo, const QString& cor);

class TPaginasExecucaoOS : public QObject {
    Q_OBJECT
public:
    TPaginasExecucaoOS(TDados& dados, int os, bool somenteVer, QWidget* janela);

    QWidget* MontarLinhaDoTempo(QWidget* pai);
    QWidget* MontarHoras(QWidget* pai);
    QWidget* MontarChecklist(QWidget* pai);
    QWidget* MontarAnexos(QWidget* pai);
    QWidget* MontarCampos(QWidget* pai);

    // Each reload touches only a page that was built.
    void RecarregarEventos();
    void RecarregarHoras();
    void RecarregarChecklist();
    void RecarregarAnexos();
    // The extra fields' boxes show the stored values again (another window
    // may have saved them meanwhile).
    void RecarregarCampos();
    void Recarregar();

    // A row of the hours grid posted as typed (a refusal is shown and the
    // row read again from the order).
    void GravarLinhaDeHoras(int linha);
    void CarregarChecklist();
    void GravarResposta(int linha);
    void AdicionarAnexo();
    void AbrirAnexo();
    void ExcluirAnexo();
    // The extra fields as typed, saved; false with the reason shown.
    bool GravarCampos();

    // The file dialog and the system's opener (tests answer them).
    std::function<QString()> EscolherArquivo;
    std::function<bool(const QString& caminho)> AbrirArquivo;

    TGradeBS *dgEventos = nullptr, *dgHoras = nullptr, *dgChecklist = nullptr, *dgAnexos = nullptr;
    QLabel* lblComissaoPrev = nullptr;
    QList<QWidget*> camposExtras;   // one control per field, in order

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // Column 0 of the attachments: open on its left half, remove on its right,
    // "+ Anexar" on its title; the action runs once the click is handled.
    void DesenharAcaoDoAnexo(QPainter* p, const QRect& r, const QModelIndex& i);
    void ClicarNaAcaoDoAnexo(const QModelIndex& i);

    TDados& m_dados;
    int m_os = 0;
    bool m_somenteVer = false;
    QWidget* m_janela = nullptr;
    QStandardItemModel *m_eventos = nullptr, *m_horas = nullptr, *m_checklist = nullptr, *m_anexos = nullptr;
    QList<ExecucaoOS::TApontamentoOS> m_apontamentos;
    QList<ExecucaoOS::TRespostaChecklistOS> m_respostas;
    QList<ExecucaoOS::TAnexoOS> m_listaAnexos;
    QList<ExecucaoOS::TCampoExtraOS> m_campos;
    bool m_enchendoHoras = false;
    int m_xDoClique = -1;   // where the attachments grid was last pressed
};
