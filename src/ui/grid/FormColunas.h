#pragma once
// The column chooser: a check list of a grid's columns, filtered by name,
// with "Marcar todas" and "Padrão"; every tick is applied at once and the
// choice is stored for the company when the window closes.
#include <QDialog>
#include <QListWidget>

class QLabel;
class QLineEdit;
class TBotaoBS;
class TCabecalhoBS;
class TGradeBS;

// Size of the chooser for the widest label and the number of columns.
struct TMedidasEscolha {
    int colunas = 2;   // list columns
    int largura = 430;
    int altura = 0;
};
TMedidasEscolha MedidasDoEscolhedor(int maisLargo, int quantidade, int alturaCabecalho, int alturaBarra);
QString TextoDoContador(int visiveis, int listadas);

class TListaColunas : public QListWidget {
    Q_OBJECT
public:
    explicit TListaColunas(QWidget* pai = nullptr);
    void DefinirColunas(int k, int larguraDaColuna);
    // Ticks or unticks an enabled entry as a click does.
    void Alternar(QListWidgetItem* item);

signals:
    void Marcou(QListWidgetItem* item);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
};

class TFormColunas : public QDialog {
    Q_OBJECT
public:
    TFormColunas(TGradeBS* grade, const QString& gridId, const QString& bloqueadas, QWidget* pai = nullptr);
    TListaColunas* Lista() const { return m_lista; }
    QLineEdit* Busca() const { return m_busca; }
    QString Aviso() const;
    QString TextoSelo() const { return m_textoSelo; }
    TBotaoBS* BotaoMarcarTodas() const { return m_marcarTodas; }
    TBotaoBS* BotaoPadrao() const { return m_padrao; }
    TBotaoBS* BotaoFechar() const { return m_fechar; }
    void Montar();
    void MarcarTodas();
    void VoltarAoPadrao();
    void reject() override;

private:
    void Marcou();
    TGradeBS* m_grade;
    QString m_gridId, m_bloqueadas, m_textoSelo;
    TCabecalhoBS* m_cabecalho;
    QLineEdit* m_busca;
    TListaColunas* m_lista;
    QLabel* m_aviso;
    TBotaoBS *m_marcarTodas, *m_padrao, *m_fechar;
    bool m_montando = false;
};

void AbrirEscolhaDeColunas(TGradeBS* grade, const QString& gridId, const QString& bloqueadas);
