#include "ui/dialogs/Dialogo.h"

#include "core/log/Log.h"

#include <QTextStream>
#include <cstdio>
#include <mutex>

namespace {
std::mutex g_trava;
TApresentadorDialogo g_apresentador;

TRespostaDialogo SemTela(const TPedidoDialogo& p) {
    QTextStream err(stderr);
    err << "[" << p.titulo << "] " << p.mensagem;
    for (const QString& d : p.detalhes) err << "\n  " << d;
    err << "\n";
    return {};
}

NivelLog NivelDoTipo(TTipoDialogo t) {
    switch (t) {
    case TTipoDialogo::tdAviso: return NivelLog::Aviso;
    case TTipoDialogo::tdErro: return NivelLog::Erro;
    default: return NivelLog::Info;
    }
}

void LogarDialogo(const TPedidoDialogo& p, int resposta) {
    QString texto = p.mensagem;
    if (p.botoes.size() > 1) {
        if (resposta >= 0 && resposta < p.botoes.size())
            texto += QStringLiteral(" | respondeu: ") + p.botoes[resposta];
        else
            texto += QStringLiteral(" | saiu sem responder");
    }
    EscreverLinhaLog(NivelDoTipo(p.tipo), QStringLiteral("Tela"), p.titulo, texto);
}
}

void DefinirApresentadorDialogo(TApresentadorDialogo apresentador) {
    std::lock_guard<std::mutex> t(g_trava);
    g_apresentador = std::move(apresentador);
}

TApresentadorDialogo ApresentadorDialogoAtual() {
    std::lock_guard<std::mutex> t(g_trava);
    return g_apresentador ? g_apresentador : TApresentadorDialogo(SemTela);
}

int MostrarDialogo(TTipoDialogo tipo, const QString& titulo, const QString& mensagem,
                   const QStringList& botoes, const QStringList& detalhes, const QString& nota,
                   int padrao, bool perigo) {
    TPedidoDialogo p;
    p.tipo = tipo;
    p.titulo = titulo;
    p.mensagem = mensagem;
    p.botoes = botoes;
    p.detalhes = detalhes;
    p.nota = nota;
    p.padrao = padrao;
    p.perigo = perigo;
    int r = ApresentadorDialogoAtual()(p).botao;
    if (r < -1 || r >= botoes.size()) r = -1;
    LogarDialogo(p, r);
    return r;
}

int Informar(const QString& titulo, const QString& mensagem, const QStringList& detalhes, const QString& nota) {
    return MostrarDialogo(TTipoDialogo::tdInfo, titulo, mensagem, {QStringLiteral("Entendi")}, detalhes, nota);
}

int Avisar(const QString& titulo, const QString& mensagem, const QStringList& detalhes, const QString& nota) {
    return MostrarDialogo(TTipoDialogo::tdAviso, titulo, mensagem, {QStringLiteral("Entendi")}, detalhes, nota);
}

int MostrarErro(const QString& titulo, const QString& mensagem, const QStringList& detalhes) {
    return MostrarDialogo(TTipoDialogo::tdErro, titulo, mensagem, {QStringLiteral("Fechar")}, detalhes);
}

int InformarSucesso(const QString& titulo, const QString& mensagem, const QStringList& detalhes,
                    const QString& nota) {
    return MostrarDialogo(TTipoDialogo::tdSucesso, titulo, mensagem, {QStringLiteral("Entendi")}, detalhes, nota);
}

bool Confirmar(const QString& titulo, const QString& mensagem, const QStringList& detalhes, const QString& nota,
               const QString& sim, const QString& nao, bool perigo) {
    return MostrarDialogo(TTipoDialogo::tdPergunta, titulo, mensagem, {nao, sim}, detalhes, nota, 1, perigo) == 1;
}

int Escolher(const QString& titulo, const QString& mensagem, const QStringList& botoes,
             const QStringList& detalhes, const QString& nota, int padrao) {
    return MostrarDialogo(TTipoDialogo::tdPergunta, titulo, mensagem, botoes, detalhes, nota, padrao, false);
}

QStringList LinhasDe(const QString& texto) {
    QString t = texto;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace('\r', '\n');
    return t.split('\n');
}
