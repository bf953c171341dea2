#pragma once
// "Compactar o banco de dados": the situation of this database (file, server,
// sizes, other terminals, estimated time), why a compaction may not run, and
// the compaction itself with its progress in a log box.
#include "schema/migrations/ManutencaoBanco.h"

#include <QDialog>
#include <functional>

class QLabel;
class QPlainTextEdit;
class QWidget;
class TBotaoBS;

class TFormCompactar : public QDialog {
    Q_OBJECT
public:
    // The checks and the compaction; tests give their own.
    struct TRotinas {
        std::function<TPreVoo()> Diagnosticar;
        std::function<bool(const TPreVoo&, const TAndamento&, QString& anterior, QString& erro)> Compactar;
    };
    TFormCompactar(TRotinas rotinas, const QString& explicacao, QWidget* dono = nullptr);

    void Rever();
    void CompactarAgora();
    bool Concluido() const { return FConcluido; }
    const TPreVoo& Pre() const { return FPre; }
    // The caption/value lines of the situation panel, in order ("Servidor=este computador").
    QStringList LinhasDaSituacao() const;

    QPlainTextEdit *memExplicacao = nullptr, *memLog = nullptr;
    QLabel* lblImpedimento = nullptr;
    TBotaoBS *btnCompactar = nullptr, *btnVerificar = nullptr, *btnFechar = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    void Linha(int y, const QString& rotulo, const QString& valor, const QString& cor);
    void AcertarBotoes();
    TRotinas FRotinas;
    TPreVoo FPre;
    bool FRodando = false;
    bool FConcluido = false;
    QWidget* FSituacao = nullptr;
};

// The standard explanation of the window.
QString ExplicacaoPadraoDaCompactacao();
// Opens the window modally on the main connection; true when the database was
// compacted (the program must end).
bool AbrirCompactarBanco(TConexao& conexao, const QString& computador, const QString& explicacao, QWidget* dono);
