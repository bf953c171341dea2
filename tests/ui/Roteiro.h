#pragma once
// A scripted presenter for the dialog routines: it records every request and
// answers from a queue of responses.
#include "core/dialogs/Dialogo.h"

#include <QList>

class Roteiro {
public:
    Roteiro() {
        DefinirApresentadorDialogo([this](const TPedidoDialogo& p) {
            pedidos.append(p);
            if (p.validar) {
                TEstadoCampo e;
                p.validar(p.textoInicial, e);
                estadosIniciais.append(e);
            }
            return respostas.isEmpty() ? TRespostaDialogo{} : respostas.takeFirst();
        });
    }
    ~Roteiro() { DefinirApresentadorDialogo({}); }
    Roteiro& Responde(int botao, const QString& texto = {}) {
        respostas.append({botao, texto});
        return *this;
    }
    QList<TRespostaDialogo> respostas;
    QList<TPedidoDialogo> pedidos;
    QList<TEstadoCampo> estadosIniciais;
};
