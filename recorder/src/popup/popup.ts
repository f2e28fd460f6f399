document.getElementById('popup')!.dataset.ready = 'true';
