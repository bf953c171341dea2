#pragma once
// A grid edited in place over the rows of a read: a table of its columns
// (field, caption, read-only, the letters behind a coded column's texts)
// fills it, finds its cells by field and reads a row back as typed.
#include "services/os/TiposOS.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

class QObject;
class QStandardItem;
class QStandardItemModel;
class QWidget;
class TConsulta;
class TGradeBS;

struct TColunaEditavel {
    QString campo, titulo;
    bool leitura = false;
    std::optional<TLetrasOS> letras;
    // The text shown for a stored value, where the column has a rule of its
    // own instead of letters.
    std::function<QString(const QString&)> mostrar;
};
using TColunasEditaveis = QList<TColunaEditavel>;

// Each cell keeps the value read behind the text it shows; the row's code
// is in its first cell's Qt::UserRole.
constexpr int RoleValorDaCelula = Qt::UserRole + 2;

QStandardItemModel* ModeloEditavel(QObject* dono, const TColunasEditaveis& colunas);
// Its columns are found by their fields (the stretching, the saves) and shown
// by their captions; it holds the rows its window loaded, none added in it.
TGradeBS* GradeEditavel(const char* nome, QStandardItemModel* m, const TColunasEditaveis& colunas, const QString& vazio,
                        QWidget* pai);
int CodigoNaLinha(const QStandardItemModel* m, int linha);
// The rows of a read, coded columns as their texts; the row of `manter`
// becomes the current one (else the first).
void EncherGrade(QStandardItemModel* m, TGradeBS* g, TConsulta* q, const TColunasEditaveis& colunas, int manter);
QString CampoDaColuna(const QStandardItemModel* m, int coluna);

// The cells of a row as typed, read by field; the first refusal is kept.
struct TLinhaDigitada {
    const QStandardItemModel* m;
    int linha;
    QString erro;

    QStandardItem* Celula(const QString& campo) const;
    QString Texto(const QString& campo) const;
    QString Letra(const QString& campo, const TLetrasOS& letras);
    // "Ativo": anything but "Não" is active; the other marks: only "Sim" is.
    bool Ativo(const QString& campo) { return Letra(campo, LetrasSimNaoOS()) != QLatin1String("N"); }
    bool Sim(const QString& campo) { return Letra(campo, LetrasSimNaoOS()) == QLatin1String("S"); }
    int Ordem(const QString& campo) const { return OrdemDigitadaOS(Texto(campo)); }
    // A status code: digits only, else 0 (which the save refuses).
    int Codigo(const QString& campo) const;
};
