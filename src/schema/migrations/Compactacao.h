#pragma once
// Rules of the compaction window ("Compactar o banco de dados"): the situation
// of the database, when "Compactar agora" is enabled, the confirmation and
// the outcome dialogs. The window draws what this class holds.
#include "schema/migrations/ManutencaoBanco.h"

#include <QString>
#include <QStringList>

class TConexao;

struct TLinhaSituacao {
    enum class Cor { Normal, Verde, Vermelho, Laranja };
    QString Legenda;   // empty for a line without caption
    QString Valor;
    Cor Tom = Cor::Normal;
    bool Negrito() const { return Tom != Cor::Normal; }
};

class TCompactacao {
public:
    TCompactacao(TConexao& conexao, QString computador) : m_conexao(conexao), m_computador(std::move(computador)) {}

    // The explanation box: the given text or, when blank, the standard one.
    static QString Explicacao(const QString& dada);

    // "F5 · Verificar de novo": pre-flight check and situation lines.
    void Rever();
    const TPreVoo& Pre() const { return m_pre; }
    const QList<TLinhaSituacao>& Situacao() const { return m_situacao; }

    bool PodeCompactar() const { return m_pre.Pode() && !m_rodando && !m_concluido; }
    // Esc and closing are refused while a compaction runs.
    bool PodeFechar() const { return !m_rodando; }

    // "Compactar agora": asks, runs, reports. True when the database was
    // compacted (the program then ends).
    bool Compactar();
    // The log box, one "hh:mm:ss  mensagem" line per progress message.
    const QStringList& Andamento() const { return m_andamento; }

private:
    TConexao& m_conexao;
    QString m_computador;
    TPreVoo m_pre;
    QList<TLinhaSituacao> m_situacao;
    QStringList m_andamento;
    bool m_rodando = false;
    bool m_concluido = false;
};
